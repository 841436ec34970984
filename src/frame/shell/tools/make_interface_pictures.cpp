// Draws the interface pictures of the main window into report/: the banner
// (rl_top.jpg), the module column (left.jpg), the welcome picture
// (rl_main.jpg) and the tree background (top.jpg). Run by hand when the
// design changes:
//   QT_QPA_PLATFORM=offscreen make-interface-pictures report
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Sizes are in pixels, so the text keeps its place in the fixed picture whatever resolution the
// platform reports. Where the family is not installed Qt substitutes another, and the pictures
// come out different.
QFont font(int pixels, bool bold)
{
    QFont f(u"WenQuanYi Micro Hei"_s);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QImage banner()
{
    // A new QImage holds undefined pixels; the gradient has to cover the whole of it before
    // anything else is drawn.
    QImage image(1022, 90, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, image.width(), 0);
    g.setColorAt(0, QColor(0x16, 0x3F, 0x73));
    g.setColorAt(0.6, QColor(0x2A, 0x6C, 0xB3));
    g.setColorAt(1, QColor(0x4A, 0x93, 0xD8));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(255, 255, 255, 30));
    // The centre lies 40 above the top edge, so only lower arcs show: the first ring, radius 60,
    // reaches down to y = 20, and the last has radius 256.
    for (int i = 0; i < 8; ++i)
        p.drawEllipse(QPointF(620, -40), 60.0 + i * 28, 60.0 + i * 28);
    p.setPen(Qt::white);
    p.setFont(font(30, true));
    p.drawText(QRect(24, 12, 600, 44), Qt::AlignLeft | Qt::AlignVCenter, u"Korvane 人力资源管理系统"_s);
    p.setFont(font(14, false));
    p.setPen(QColor(0xD6, 0xE6, 0xF7));
    p.drawText(QRect(26, 56, 600, 24), Qt::AlignLeft | Qt::AlignVCenter,
               u"人事档案 · 人事事务 · 考勤 · 工资 · 招聘 · 统计分析 · 办公助手"_s);
    // Rows 87 to 89, the last of the 90; painted late so that the stripe covers the rings.
    p.fillRect(QRect(0, 87, image.width(), 3), QColor(0xF2, 0xA1, 0x3B));
    return image;
}

QImage column()
{
    QImage image(169, 700, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, image.width(), 0);
    g.setColorAt(0, QColor(0xE4, 0xEE, 0xF9));
    g.setColorAt(1, QColor(0xCB, 0xDD, 0xF2));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(0xB5, 0xCB, 0xE6));
    // Rules every 36 pixels from 42 to 690, kept 8 pixels clear of both sides.
    for (int y = 42; y < image.height(); y += 36)
        p.drawLine(8, y, image.width() - 8, y);
    p.fillRect(QRect(image.width() - 2, 0, 2, image.height()), QColor(0x9D, 0xB9, 0xDD));
    return image;
}

QImage welcome()
{
    QImage image(853, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, QColor(0xF7, 0xFA, 0xFE));
    g.setColorAt(1, QColor(0xE2, 0xEC, 0xF8));
    p.fillRect(image.rect(), g);
    QRadialGradient glow(QPointF(620, 380), 260);
    glow.setColorAt(0, QColor(0x8C, 0xB9, 0xE8, 120));
    glow.setColorAt(1, QColor(0x8C, 0xB9, 0xE8, 0));
    // Past the radius of 260 the gradient goes on with its last colour, which is fully
    // transparent, so filling the whole picture tints only the circle.
    p.fillRect(image.rect(), glow);
    // People: three stylised figures.
    const QColor colors[] = {QColor(0x2A, 0x6C, 0xB3), QColor(0xF2, 0xA1, 0x3B), QColor(0x3B, 0xA5, 0x7A)};
    for (int i = 0; i < 3; ++i) {
        // Centres at 520, 610 and 700 with the middle figure 30 higher; bodies are 84 wide, which
        // leaves 6 between neighbours.
        const qreal x = 520 + i * 90;
        const qreal y = 300 + (i == 1 ? -30 : 0);
        p.setPen(Qt::NoPen);
        p.setBrush(colors[i]);
        p.drawEllipse(QPointF(x, y), 26, 26);
        QPainterPath body;
        body.addRoundedRect(QRectF(x - 42, y + 34, 84, 110), 36, 36);
        p.drawPath(body);
    }
    // The figures were drawn without a pen, and text is drawn with it, so it must be set again.
    p.setPen(QColor(0x1F, 0x4E, 0x8C));
    p.setFont(font(34, true));
    p.drawText(QRect(60, 150, 600, 50), Qt::AlignLeft, u"欢迎使用"_s);
    p.setFont(font(40, true));
    p.drawText(QRect(60, 205, 700, 60), Qt::AlignLeft, u"人力资源管理系统"_s);
    p.setFont(font(16, false));
    p.setPen(QColor(0x4A, 0x6A, 0x92));
    p.drawText(QRect(62, 280, 420, 120), Qt::AlignLeft | Qt::TextWordWrap,
               u"请从左侧选择功能模块：人事管理、人事调动、合同、保险、培训、奖惩、证照、考核、考勤、工资、招聘与办公助手。"_s);
    return image;
}

QImage treeBackground()
{
    QImage image(200, 700, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, QColor(0xFB, 0xFD, 0xFF));
    g.setColorAt(1, QColor(0xEC, 0xF3, 0xFB));
    p.fillRect(image.rect(), g);
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must exist before the pictures are painted below, since drawing text needs the font system
    // it sets up.
    QGuiApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"report"_s);
    const struct {
        const char *name;
        QImage image;
    } pictures[] = {{"rl_top.jpg", banner()}, {"left.jpg", column()}, {"rl_main.jpg", welcome()}, {"top.jpg", treeBackground()}};
    for (const auto &picture : pictures) {
        const QString path = folder.filePath(QString::fromLatin1(picture.name));
        // The folder is not created here, so a missing one fails at the first picture. A failure
        // ends the run with exit code 1; pictures saved before it stay on disk.
        if (!picture.image.save(path, "JPG", 92)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
