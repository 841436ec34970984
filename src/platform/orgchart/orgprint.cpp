/*
 * Turns an organisation tree into printable pages. The chart is laid out and drawn once at its
 * natural size, then its draw items are copied, scaled and shifted, onto one page or a grid of
 * pages. Page geometry is in millimetres, while the layout is in pixels and converted on the way.
 * The report for the preview runs the same function again when it is given other paper.
 */
#include "orgprint.h"

#include "platform/report/textfit.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double kTitleGap = 3; // mm below the title

FontSpec titleFont()
{
    return FontSpec{u"宋体"_s, 14, true};
}

QSet<int> everyBox(const OrgTree &tree)
{
    const QList<int> ids = tree.ids();
    return QSet<int>(ids.cbegin(), ids.cend());
}

} // namespace

PageSetup orgChartPageSetup()
{
    PageSetup page;
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Landscape;
    page.margins = QMarginsF(25.4, 10, 25.4, 25.4);
    return page;
}

ReportDocument orgChartPages(const OrgTree &tree, const OrgLayoutOptions &options, const OrgChartLook &look,
                             const PageSetup &page, const OrgPrintOptions &print)
{
    ReportDocument doc;
    doc.title = print.title.isEmpty() ? u"组织机构图"_s : print.title;
    doc.page = page;

    // The screen's state is overridden in a copy. Layout and drawing get the same expanded set, so
    // they agree on which boxes are there.
    OrgChartLook paperLook = look;
    paperLook.expanded = everyBox(tree);
    paperLook.showButtons = false;
    paperLook.current = 0;
    paperLook.dropTarget = 0;
    const OrgLayout layout = layoutOrgChart(tree, options, paperLook.expanded);
    const ReportPage chart = drawOrgChart(tree, layout, paperLook);

    QRectF area = page.printable();
    QRectF titleRect;
    if (!print.title.isEmpty()) {
        titleRect = QRectF(area.left(), area.top(), area.width(), titleFont().lineHeight());
        // The title's strip is cut off before the scale and the page count are worked out, so the
        // chart starts below it on each page.
        area.setTop(titleRect.bottom() + kTitleGap);
    }
    // The chart's size in millimetres at its natural size, with the width
    // of the 3D shadows.
    const QSizeF natural(pxToMm(layout.bounds.width() + 4), pxToMm(layout.bounds.height() + 4));
    double factor = print.scalePercent / 100.0;
    if (print.fitToPage && natural.width() > 0 && natural.height() > 0)
        factor = std::min(area.width() / natural.width(), area.height() / natural.height());
    factor = std::max(factor, 0.01);

    const QSizeF scaled = natural * factor;
    // The scaled width over the area's width, rounded up: 500 mm over 246.2 mm is 2.03, so 3
    // columns. The 1e-9 absorbs rounding noise; without it a chart exactly two areas wide could
    // get an empty third column.
    const int columns = print.fitToPage ? 1 : std::max(1, static_cast<int>(std::ceil(scaled.width() / area.width() - 1e-9)));
    const int rows = print.fitToPage ? 1 : std::max(1, static_cast<int>(std::ceil(scaled.height() / area.height() - 1e-9)));
    // A chart on one page stands centred in its area.
    const QPointF centring = columns == 1 && rows == 1
        ? QPointF((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2)
        : QPointF();

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Page (r, c) shows the part that starts c areas to the right and r areas down, so the
            // chart is shifted back by that much.
            const QPointF offset(area.left() + centring.x() - c * area.width(),
                                 area.top() + centring.y() - r * area.height());
            ReportPage tile;
            if (!print.title.isEmpty())
                tile.addText(titleRect, print.title, titleFont(), Qt::AlignCenter);
            for (DrawItem item : transformedPage(chart, factor, offset).items) {
                // A horizontal or vertical line has a rectangle without area, which
                // QRectF::intersects() never matches; widening it by the line width lets it count.
                const QRectF bounds = item.rect.normalized().adjusted(-item.lineWidth, -item.lineWidth,
                                                                       item.lineWidth, item.lineWidth);
                if (!bounds.intersects(area))
                    continue;
                if (!area.contains(bounds))
                    item.clip = area;
                tile.items.append(item);
            }
            if (rows * columns > 1) {
                const FontSpec footer{u"宋体"_s, 9};
                const double y = page.size().height() - kOrgHeaderDistance - footer.lineHeight();
                DrawItem &number = tile.addText(QRectF(page.margins.left(), y, area.width(), footer.lineHeight()),
                                                u"第 [Page] 页 / 共 [Pages] 页"_s, footer,
                                                Qt::AlignCenter);
                number.pageVariables = true;
            }
            doc.pages.append(tile);
        }
    }
    // Needs the complete page list for the total; texts are fitted afterwards, with the numbers
    // already in place.
    doc.resolvePageNumbers();
    fitTexts(doc);
    return doc;
}

PreparedReport prepareOrgChartReport(const OrgTree &tree, const OrgLayoutOptions &options, const OrgChartLook &look,
                                     const PageSetup &page, const OrgPrintOptions &print)
{
    PreparedReport report;
    report.document = orgChartPages(tree, options, look, page, print);
    // Captures copies, so a new layout does not depend on the caller's tree and options still
    // being there.
    report.relayout = [tree, options, look, print](const PageSetup &other) {
        return orgChartPages(tree, options, look, other, print);
    };
    return report;
}
