#include "chartprint.h"

#include "statchart.h"

#include "platform/report/previewcall.h"
#include "platform/report/reportdata.h"
#include "platform/report/tablelayout.h"

#include <QHash>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

PageSetup chartPage()
{
    PageSetup page;
    page.orientation = QPageLayout::Landscape;
    return page;
}

// The key of a printed chart: a row per point with its number (as the
// category axis numbers points whose names do not fit), its colour (where
// each point has its own), its whole name and its value, or the male and
// female values of the two-series bars; values as the chart writes them
// (StatChart::valueText), so they read as the grid shows them.
ReportDocument chartKey(const StatChart &chart, const PageSetup &page)
{
    const bool pair = chart.seriesCount() == 2;
    const QList<ChartPoint> first = chart.points(0);
    const QList<ChartPoint> second = pair ? chart.points(1) : QList<ChartPoint>();
    const double width = page.printable().width();
    const double number = 16;
    const double colour = pair ? 0 : 14;
    const double value = 32;
    GridSnapshot key;
    key.title = chart.title();
    key.columns.append({u"序号"_s, {}, true, 0, Qt::AlignRight | Qt::AlignVCenter});
    if (!pair)
        key.columns.append({u"颜色"_s, {}, false, 0, Qt::AlignCenter});
    key.columns.append({u"项目"_s, {}, false, 0, Qt::AlignLeft | Qt::AlignVCenter});
    const QStringList valueTitles = pair ? QStringList{u"男"_s, u"女"_s} : QStringList{u"数值"_s};
    for (const QString &title : valueTitles)
        key.columns.append({title, {}, false, 0, Qt::AlignRight | Qt::AlignVCenter});
    // The colour cells carry a mark of their row until they are filled.
    QHash<QString, QColor> swatches;
    const qsizetype count = std::max(first.size(), second.size());
    for (qsizetype i = 0; i < count; ++i) {
        const ChartPoint &named = i < first.size() ? first.at(i) : second.at(i);
        QVariantList row{int(i + 1)};
        if (!pair) {
            const QString mark = u"\u0001%1"_s.arg(i);
            swatches.insert(mark, named.color);
            row.append(mark);
        }
        row.append(named.label);
        row.append(i < first.size() ? QVariant(chart.valueText(first.at(i).value)) : QVariant());
        if (pair)
            row.append(i < second.size() ? QVariant(chart.valueText(second.at(i).value)) : QVariant());
        key.rows.append(row);
    }

    ReportTemplate tpl;
    tpl.title = chart.title();
    tpl.page = page;
    tpl.table.columns.append({u"序号"_s, u"序号"_s, number, Qt::AlignRight});
    if (!pair)
        tpl.table.columns.append({u"颜色"_s, u"颜色"_s, colour, Qt::AlignCenter});
    tpl.table.columns.append(
        {u"项目"_s, u"项目"_s, width - number - colour - value * double(valueTitles.size()), Qt::AlignLeft});
    for (const QString &title : valueTitles)
        tpl.table.columns.append({title, title, value, Qt::AlignRight});
    const SnapshotData data(key);
    ReportDocument doc = layoutTable(tpl, data);
    if (swatches.isEmpty())
        return doc;
    ReportDocument out;
    out.title = doc.title;
    out.page = doc.page;
    for (const ReportPage &laid : doc.pages) {
        ReportPage filled = laid;
        QList<DrawItem> swatchItems;
        for (DrawItem &item : filled.items) {
            const auto found = swatches.constFind(item.text);
            if (item.kind != DrawItem::Kind::Text || found == swatches.cend())
                continue;
            // The colour as a square inside the cell, the cell's frame kept.
            item.text.clear();
            const double side = std::min(item.rect.height(), item.rect.width()) * 0.7;
            DrawItem swatch;
            swatch.kind = DrawItem::Kind::Box;
            swatch.rect = QRectF(item.rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
            swatch.fill = *found;
            swatch.lineWidth = 0.1;
            swatchItems.append(swatch);
        }
        filled.items.append(swatchItems);
        out.pages.append(filled);
    }
    return out;
}

} // namespace

QSize printedChartPixels()
{
    const QRectF area = chartPage().printable();
    return {qRound(area.width() * 4), qRound(area.height() * 4)};
}

bool renderChart(StatChart &chart, QPainter &painter, const QSize &pixels)
{
    QChart *c = chart.builtChart();
    const QSizeF shown = c->size();
    chart.layOutAt(QSizeF(pixels));
    painter.setRenderHint(QPainter::Antialiasing);
    c->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)), c->sceneBoundingRect());
    const bool whole = chart.drawnWhole();
    chart.layOutAt(shown);
    return whole;
}

ReportDocument chartDocument(StatChart &chart)
{
    ReportDocument doc;
    doc.title = chart.title();
    doc.page = chartPage();
    const QRectF area = doc.page.printable();
    // Rendered at about 4 pixels per millimetre, whatever the window's size.
    const QSize pixels = printedChartPixels();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    bool whole = true;
    {
        QPainter painter(&image);
        whole = renderChart(chart, painter, pixels);
    }
    ReportPage page;
    page.addPicture(area, image);
    doc.pages.append(page);
    if (!whole) {
        const ReportDocument key = chartKey(chart, doc.page);
        for (const ReportPage &keyPage : key.pages)
            doc.pages.append(keyPage);
    }
    return doc;
}

void printChart(StatChart &chart, QWidget *parent)
{
    PreviewCall::pagesReport(chartDocument(chart), parent);
}
