// Draws the login banner report/rl_login.jpg (500 x 350). The login window
// lies at (2, 2) under it and shows only a rounded rectangle from (20, 20) to
// (480, 330) of the window, so everything is drawn inside that shape; the OK
// and cancel buttons are drawn where the window's click areas Image2 and
// Image3 lie, the field labels beside the user list and the password box.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Window coordinates less the banner's offset of (2, 2).
QRectF fromWindow(double x, double y, double w, double h)
{
    return QRectF(x - 2, y - 2, w, h);
}

QFont uiFont(int pixels, bool bold)
{
    QFont f(u"WenQuanYi Micro Hei"_s);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void drawButton(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom, const QColor &border,
                const QColor &textColor, const QString &text)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(border, 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.setPen(textColor);
    p.setFont(uiFont(14, true));
    p.drawText(r, Qt::AlignCenter, text);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-login-banner <output.jpg>\n");
        return 2;
    }

    QImage image(500, 350, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QRectF shape = fromWindow(20, 20, 460, 310);
    QPainterPath outline;
    outline.addRoundedRect(shape, 35, 35);
    p.setClipPath(outline);

    // Body: a pale blue wash.
    QLinearGradient body(shape.topLeft(), shape.bottomLeft());
    body.setColorAt(0, QColor(0xee, 0xf4, 0xfc));
    body.setColorAt(1, Qt::white);
    p.fillRect(shape, body);

    // Header band with the program's name.
    const QRectF header(shape.left(), shape.top(), shape.width(), 112);
    QLinearGradient band(header.topLeft(), header.topRight());
    band.setColorAt(0, QColor(0x1b, 0x4f, 0x9c));
    band.setColorAt(1, QColor(0x3a, 0x8c, 0xe0));
    p.fillRect(header, band);
    p.setPen(Qt::NoPen);
    struct Glow {
        double x, y, radius;
    };
    for (const Glow &g : {Glow{430, 40, 70}, Glow{380, 120, 45}, Glow{470, 115, 30}}) {
        QRadialGradient glow(g.x, g.y, g.radius);
        glow.setColorAt(0, QColor(255, 255, 255, 70));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(g.x, g.y), g.radius, g.radius);
    }
    p.setPen(Qt::white);
    p.setFont(uiFont(26, true));
    p.drawText(QRectF(header.left() + 40, header.top() + 22, 380, 40), Qt::AlignLeft | Qt::AlignVCenter,
               u"Korvane 人力资源管理系统"_s);
    p.setPen(QColor(0xd8, 0xe8, 0xfa));
    p.setFont(uiFont(13, false));
    p.drawText(QRectF(header.left() + 42, header.top() + 66, 380, 24), Qt::AlignLeft | Qt::AlignVCenter,
               u"人事档案 · 人事事务 · 考勤 · 工资 · 招聘"_s);
    p.setPen(QPen(QColor(0xf0, 0xa0, 0x30), 3));
    p.drawLine(QPointF(header.left(), header.bottom()), QPointF(header.right(), header.bottom()));

    // A soft disc behind the operator picture (Image6).
    QRadialGradient disc(fromWindow(160, 146, 64, 64).center(), 46);
    disc.setColorAt(0, QColor(0xc8, 0xdc, 0xf6));
    disc.setColorAt(1, QColor(0xee, 0xf4, 0xfc, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(fromWindow(160, 146, 64, 64).center(), 46, 46);

    // Labels left of the user list (ComboBox1) and the password box (Edit1).
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.setFont(uiFont(14, true));
    p.drawText(fromWindow(236, 156, 64, 22), Qt::AlignRight | Qt::AlignVCenter, u"用户名："_s);
    p.drawText(fromWindow(236, 182, 64, 22), Qt::AlignRight | Qt::AlignVCenter, u"密　码："_s);

    // The OK (Image2) and cancel (Image3) buttons.
    drawButton(p, fromWindow(287, 220, 70, 28), QColor(0x4a, 0x9a, 0xf0), QColor(0x1e, 0x5c, 0xb0),
               QColor(0x17, 0x4a, 0x90), Qt::white, u"登 录"_s);
    drawButton(p, fromWindow(366, 220, 70, 28), QColor(0xfa, 0xfa, 0xfa), QColor(0xd6, 0xda, 0xe0),
               QColor(0x9a, 0xa0, 0xa8), QColor(0x33, 0x33, 0x33), u"取 消"_s);

    // Footer.
    p.setPen(QPen(QColor(0xc8, 0xd6, 0xe8), 1));
    p.drawLine(QPointF(shape.left() + 40, 282), QPointF(shape.right() - 40, 282));
    p.setPen(QColor(0x80, 0x8a, 0x96));
    p.setFont(uiFont(12, false));
    p.drawText(QRectF(shape.left(), 286, shape.width(), 22), Qt::AlignCenter,
               u"请选择用户名并输入密码，按回车键登录"_s);

    // The window's edge.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1b, 0x4f, 0x9c), 3));
    p.drawPath(outline);
    p.end();

    if (!image.save(QString::fromLocal8Bit(argv[1]), "JPG", 92)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
