/*
 * Supplies the shell's pictures from two sources: files kept beside the program, and icons painted
 * in code. A failed read travels on as a null pixmap, so callers test isNull() instead of handling
 * errors. PictureBackground reads its file once, when constructed, and its paint event picks
 * between that pixmap and a gradient.
 */
#include "pictures.h"

#include "platform/media/jpeg.h"
#include "platform/text/apppaths.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

QPixmap programPicture(const QString &relative)
{
    // Read as a photo is: a file or picture beyond the photo caps stays plain.
    const QImage image = Jpeg::readImage(AppPaths::file(relative));
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QPixmap bannerIcon(BannerIcon icon, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2.5 pixel pen is centred on the outline, so the inset of 3 keeps the ring from being cut
    // off at the pixmap's edge.
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(3, 3, -3, -3);
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(r);
    const QPointF c = r.center();
    // The symbols are drawn in tenths of the ring's width: a 46 pixel icon has a ring of 40, so u
    // is 4 and the bell 24 wide.
    const qreal u = r.width() / 10.0;
    QPainterPath path;
    switch (icon) {
    case BannerIcon::Reminder: // a bell
        path.moveTo(c.x() - 3 * u, c.y() + 2 * u);
        path.quadTo(c.x() - 3 * u, c.y() - 3.5 * u, c.x(), c.y() - 3.5 * u);
        path.quadTo(c.x() + 3 * u, c.y() - 3.5 * u, c.x() + 3 * u, c.y() + 2 * u);
        path.closeSubpath();
        p.drawPath(path);
        p.drawEllipse(QPointF(c.x(), c.y() + 3 * u), u * 0.8, u * 0.8);
        break;
    case BannerIcon::Lock:
        p.drawRect(QRectF(c.x() - 2.8 * u, c.y() - 0.5 * u, 5.6 * u, 4 * u));
        p.setBrush(Qt::NoBrush);
        // Angles count in sixteenths of a degree, anticlockwise from three o'clock; this is the
        // upper half.
        p.drawArc(QRectF(c.x() - 1.8 * u, c.y() - 4 * u, 3.6 * u, 7 * u), 0, 180 * 16);
        break;
    case BannerIcon::Help: {
        QFont f;
        f.setPixelSize(static_cast<int>(6 * u));
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, u"?"_s);
        break;
    }
    case BannerIcon::Exit:
        // Starts at 120 degrees and sweeps 300, ending at 60: the stroke below enters through the
        // gap at the top.
        p.drawArc(QRectF(c.x() - 3 * u, c.y() - 2.5 * u, 6 * u, 6 * u), 120 * 16, 300 * 16);
        p.drawLine(QPointF(c.x(), c.y() - 3.8 * u), QPointF(c.x(), c.y() + 0.2 * u));
        break;
    }
    return pixmap;
}

PictureBackground::PictureBackground(const QString &relative, QWidget *parent)
    : QWidget(parent)
    , m_picture(relative.isEmpty() ? QPixmap() : programPicture(relative))
{
}

void PictureBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.drawPixmap(rect(), m_picture);
        return;
    }
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QColor(0xE3, 0xEC, 0xF7));
    g.setColorAt(1, QColor(0xF5, 0xF8, 0xFC));
    p.fillRect(rect(), g);
}
