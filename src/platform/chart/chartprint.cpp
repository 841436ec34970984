#include "chartprint.h"

#include "statchart.h"

#include "platform/report/previewcall.h"

#include <QPainter>

ReportDocument chartDocument(StatChart &chart)
{
    ReportDocument doc;
    doc.title = chart.title();
    doc.page.orientation = QPageLayout::Landscape;
    const QRectF area = doc.page.printable();
    // Rendered at about 4 pixels per millimetre, whatever the window's size.
    const QSize pixels(qRound(area.width() * 4), qRound(area.height() * 4));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QChart *c = chart.builtChart();
    const QSizeF shown = c->size();
    c->resize(QSizeF(pixels));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        c->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)), c->sceneBoundingRect());
    }
    c->resize(shown);
    ReportPage page;
    page.addPicture(area, image);
    doc.pages.append(page);
    return doc;
}

void printChart(StatChart &chart, QWidget *parent)
{
    PreviewCall::pagesReport(chartDocument(chart), parent);
}
