/*
 * Paints the about picture in memory and shows it in a fixed-size dialog that one click closes.
 * The constructor sets up the window and its label without a picture; showEvent paints one from
 * the version text in the shell context, so the box shows the version held at that moment. kWidth
 * and kHeight size both the picture and the dialog, which therefore match without scaling.
 */
#include "about.h"

#include "maintenance.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/clickablelabel.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {
constexpr int kWidth = 501;
constexpr int kHeight = 350;
} // namespace

QPixmap aboutPicture(const QString &version)
{
    QPixmap pixmap(kWidth, kHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kHeight);
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(0.55, QColor(0x3c, 0x7d, 0xc8));
    g.setColorAt(1, QColor(0xf4, 0xf8, 0xfd));
    // A new QPixmap holds undefined pixels, so the gradient has to cover the whole rectangle
    // before anything else is drawn.
    p.fillRect(pixmap.rect(), g);

    QPainterPath wave;
    wave.moveTo(0, 230);
    // The edge runs from y 230 at the left to y 220 at the right and dips to about y 241 at its
    // lowest, so the address lines, which start at y 262, lie wholly on the whitened area.
    wave.cubicTo(140, 190, 320, 280, kWidth, 220);
    wave.lineTo(kWidth, kHeight);
    wave.lineTo(0, kHeight);
    wave.closeSubpath();
    p.fillPath(wave, QColor(255, 255, 255, 200));

    QFont title;
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 60, kWidth, 44), Qt::AlignCenter, u"Korvane 人力资源管理系统"_s);

    QFont body;
    body.setPixelSize(14);
    p.setFont(body);
    p.drawText(QRect(0, 112, kWidth, 24), Qt::AlignCenter,
               version.isEmpty() ? u"人事档案 · 考勤 · 工资 · 招聘"_s
                                 : u"版本 "_s + version);
    p.setPen(QColor(0x1f, 0x4e, 0x8c));
    p.drawText(QRect(0, 262, kWidth, 22), Qt::AlignCenter, u"网站："_s + makerWebAddress().toString());
    p.drawText(QRect(0, 286, kWidth, 22), Qt::AlignCenter, u"邮件："_s + makerMailAddress());
    p.setPen(QColor(0x55, 0x66, 0x77));
    p.drawText(QRect(0, 318, kWidth, 22), Qt::AlignCenter, u"单击图片关闭"_s);
    return pixmap;
}

TfrmAbout::TfrmAbout(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_picture(new ClickableLabel(this))
{
    setObjectName(u"frmAbout"_s);
    setWindowTitle(u"关于我们......"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kWidth, kHeight);
    m_picture->setObjectName(u"Image1"_s);
    m_picture->setGeometry(0, 0, kWidth, kHeight);
    connect(m_picture, &ClickableLabel::clicked, this, &TfrmAbout::dismiss);
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    m_picture->setPixmap(aboutPicture(m_ctx.dm.verStr));
    QDialog::showEvent(event);
}

void TfrmAbout::dismiss()
{
    done(QDialog::Accepted);
}
