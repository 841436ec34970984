/*
 * Shows one photo in a resizable dialog. Bytes and record fields both end in m_picture, and
 * showPicture() then brings the image label into line with it. A null m_picture means no photo:
 * the label is hidden and the text of the panel beneath appears.
 */
#include "showPicDlg.h"

#include "platform/db/recordset.h"
#include "platform/media/jpeg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmshowPic::TfrmshowPic(QWidget *parent)
    : PickerCall(parent)
    , m_panel(new QLabel(u"没有图片"_s, this))
    , m_image(new QLabel(m_panel))
{
    setObjectName(u"frmshowPic"_s);
    setWindowTitle(u"员工照片"_s);
    setSizeGripEnabled(true);

    m_panel->setObjectName(u"Panel2"_s);
    m_panel->setFrameShape(QFrame::Box);
    m_panel->setFrameShadow(QFrame::Plain);
    m_panel->setAlignment(Qt::AlignCenter);
    m_panel->setAutoFillBackground(true);
    QPalette pal = m_panel->palette();
    pal.setColor(QPalette::Window, QColor(249, 231, 170));
    m_panel->setPalette(pal);

    m_image->setObjectName(u"Image1"_s);
    m_image->setScaledContents(true);
    // Ignored keeps the pixmap's own size from dictating the dialog's, so the picture follows the
    // window when it is made smaller.
    m_image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_image->hide();
    auto *stretch = new QVBoxLayout(m_panel);
    stretch->setContentsMargins(0, 0, 0, 0);
    stretch->addWidget(m_image);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);

    resize(333, 415);
    // Centres the window: on an available area of 1920 x 1040 at the origin, (959, 519) less (166,
    // 207) puts the corner at (793, 312).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmshowPic::setJpeg(const QByteArray &jpeg)
{
    m_picture = jpeg.isEmpty() ? QImage() : Jpeg::decode(jpeg);
    showPicture();
}

void TfrmshowPic::setFromRecord(RecordSet &rs, const QString &field)
{
    // Record number 0 means there is no current row, so no field is read.
    if (rs.recNo() == 0) {
        clearPicture();
        return;
    }
    setJpeg(rs.blob(field));
}

void TfrmshowPic::clearPicture()
{
    m_picture = QImage();
    showPicture();
}

void TfrmshowPic::showPicture()
{
    if (m_picture.isNull()) {
        m_image->clear();
        m_image->hide();
        return;
    }
    m_image->setPixmap(QPixmap::fromImage(m_picture));
    m_image->show();
}
