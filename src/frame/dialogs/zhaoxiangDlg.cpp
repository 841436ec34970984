/*
 * Runs a camera preview and turns its current frame into photo files. An opener calls prepare() to
 * choose the save button and to say where a person's photo goes. Every save passes through
 * saveFrame(), which writes the bitmap; a person's photo goes on to a JPEG file, the opener's
 * photo box and the current row, and a failed file ends the chain there. The camera is created on
 * the first start, stopped when the dialog closes and kept for the next start.
 */
#include "zhaoxiangDlg.h"

#include "platform/db/recordset.h"
#include "platform/media/camera.h"
#include "platform/media/jpeg.h"
#include "platform/shell/shell.h"
#include "platform/text/apppaths.h"
#include "platform/text/guardedfile.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QPushButton *speedButton(const QString &text, const QString &name, QWidget *parent, int top)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(224, top, 104, 28);
    return b;
}

} // namespace

TfrmZhaoxiang::TfrmZhaoxiang(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"TfrmZhaoxiang"_s);
    setWindowTitle(u"照相机"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setFixedSize(336, 287);
    m_panel = new QWidget(this);
    m_panel->setObjectName(u"Panel1"_s);
    m_panel->setGeometry(8, 8, 200, 270);
    QPushButton *start = speedButton(u"启动视频"_s, u"SpeedButton1"_s, this, 16);
    QPushButton *stop = speedButton(u"停止视频"_s, u"SpeedButton2"_s, this, 52);
    // The three save buttons lie on the same spot; prepare() leaves one of them visible.
    m_save3 = speedButton(u"保存图像"_s, u"SpeedButton3"_s, this, 88);
    m_save8 = speedButton(u"保存图像"_s, u"SpeedButton8"_s, this, 88);
    m_save7 = speedButton(u"保存图像"_s, u"SpeedButton7"_s, this, 88);
    connect(start, &QPushButton::clicked, this, &TfrmZhaoxiang::startVideo);
    connect(stop, &QPushButton::clicked, this, &TfrmZhaoxiang::stopVideo);
    connect(m_save3, &QPushButton::clicked, this, &TfrmZhaoxiang::saveEmployeePhoto);
    connect(m_save8, &QPushButton::clicked, this, &TfrmZhaoxiang::saveTalentPhoto);
    connect(m_save7, &QPushButton::clicked, this, &TfrmZhaoxiang::saveOfficePhoto);
    prepare(Use::Employee);
}

// Defined here because the header only forward-declares CameraSource, and unique_ptr needs the
// complete type to delete it.
TfrmZhaoxiang::~TfrmZhaoxiang() = default;

void TfrmZhaoxiang::prepare(Use use, CameraTarget target)
{
    m_save3->setVisible(use == Use::Employee);
    m_save8->setVisible(use == Use::Talent);
    m_save7->setVisible(use == Use::Office);
    m_target = std::move(target);
}

QString TfrmZhaoxiang::photoBase(const QString &name)
{
    // A typed name cannot leave photo/: separators and ".." become "_".
    QString safe = name;
    // Separators go first, then the dots: "../li" becomes ".._li" and then "___li".
    safe.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    safe.replace(u".."_s, u"__"_s);
    return AppPaths::file(u"photo/"_s) + safe;
}

void TfrmZhaoxiang::startVideo()
{
    // The one camera of the dialog is reused when started again.
    if (!m_source)
        m_source = makeCameraSource();
    // A start that fails leaves m_running false, and saveFrame() then takes no frame from the
    // source.
    m_running = m_source->start(m_panel);
}

void TfrmZhaoxiang::stopVideo()
{
    disconnectCamera();
}

void TfrmZhaoxiang::disconnectCamera()
{
    // The source is stopped but not destroyed, so startVideo() can use it again. Before the first
    // start there is none.
    if (m_source)
        m_source->stop();
    m_running = false;
}

void TfrmZhaoxiang::done(int result)
{
    // QDialog brings accept(), reject() and the close box here, so this one call covers them all.
    disconnectCamera();
    QDialog::done(result);
}

QImage TfrmZhaoxiang::saveFrame(const QString &bmpPath)
{
    // A camera of more pixels than a photo may have gives a frame scaled down
    // to the caps: the bitmap and the stored JPEG stay within them. Without
    // a running camera there is no frame, and the operator is told so.
    const QImage frame = Jpeg::withinCaps(m_running && m_source ? m_source->frame() : QImage());
    QDir().mkpath(QFileInfo(bmpPath).absolutePath());
    GuardedSaveFile bitmap(bmpPath);
    // The tests run from left to right: without a frame the file is not opened, and commit() is
    // reached only after the whole bitmap was written. Any failure gives the same message and a
    // null image, which stops the callers.
    if (frame.isNull() || !bitmap.open(QIODevice::WriteOnly) || !frame.save(&bitmap, "BMP") || !bitmap.commit()) {
        KorvanApplication::showError(u"无法保存图像文件【%1】！"_s.arg(bmpPath));
        return {};
    }
    return frame;
}

void TfrmZhaoxiang::savePersonPhoto()
{
    // The name is asked for at each snapshot, not once in prepare(), so the opener can answer with
    // what its field holds now.
    const QString base = photoBase(m_target.name ? m_target.name() : QString());
    // The JPEG is made from the frame just written as the bitmap, not from the
    // file read back.
    const QImage bitmap = saveFrame(base + u".bmp"_s);
    if (bitmap.isNull())
        return;
    const QByteArray jpeg = Jpeg::encode(bitmap, 75);
    GuardedFile file(base + u".jpg"_s);
    // Comparing the count written with the size catches a partly written file, which must not go
    // on to the row.
    if (jpeg.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
        KorvanApplication::showError(u"无法保存图像文件【%1】！"_s.arg(file.fileName()));
        return;
    }
    file.close();
    // The box shows the JPEG decoded again, that is, the picture as stored. It keeps its
    // proportions: 640 x 480 in a box of 120 x 160 becomes 120 x 90. The pointer is null when the
    // opener gave no box or the box is gone.
    if (m_target.photo)
        m_target.photo->setPixmap(QPixmap::fromImage(Jpeg::decode(jpeg))
                                      .scaled(m_target.photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    RecordSet *rows = m_target.rows;
    // Without a current row the files and the photo box are still updated; only the column is left
    // out.
    if (!rows || rows->recNo() == 0)
        return;
    try {
        // Only a browsing record set is switched to editing; in any other state it is left as it
        // is, with the changes already pending.
        if (rows->state() == RecordSet::State::Browse)
            rows->edit();
        rows->setValue(m_target.blobField, jpeg);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"保存照片失败，没有保存任何内容。"_s);
    }
}

void TfrmZhaoxiang::saveEmployeePhoto()
{
    savePersonPhoto();
}

void TfrmZhaoxiang::saveTalentPhoto()
{
    savePersonPhoto();
}

void TfrmZhaoxiang::saveOfficePhoto()
{
    const QString bmp = AppPaths::file(u"photo/Velkaro人事照相.bmp"_s);
    // The shell is asked to open the bitmap only when it was written. This path makes no JPEG and
    // does not use m_target.
    if (!saveFrame(bmp).isNull())
        Shell::openFileOrSay(bmp);
}
