/*
 * Turns a laid-out chart into drawing items, converting the layout's pixels to millimetres on the
 * way. Connectors are added first, then for each shown box its shadow, outline, text, button and
 * marks, so that later items lie over earlier ones. A finished page can then be scaled and moved
 * as a whole with transformedPage().
 */
#include "orgdrawing.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double kShadowOffset = 3; // px
constexpr double kMarkMargin = 3;   // px between a box and its mark

QRectF mm(const QRectF &px)
{
    return QRectF(pxToMm(px.x()), pxToMm(px.y()), pxToMm(px.width()), pxToMm(px.height()));
}

QPointF mm(const QPointF &px)
{
    return QPointF(pxToMm(px.x()), pxToMm(px.y()));
}

// Black on light fills, white on dark ones.
QColor textColorOn(const QColor &fill)
{
    // The weights add up to 1, so the result runs from 0 to 255. Pure red gives 76 and gets white
    // text, pure green gives 150 and gets black.
    const double luma = 0.299 * fill.red() + 0.587 * fill.green() + 0.114 * fill.blue();
    return luma < 100 ? QColor(Qt::white) : QColor(Qt::black);
}

void addButton(ReportPage &page, const QRectF &pxRect, bool expanded)
{
    // The reference is used up before the next item is added, here and below; keep that order,
    // since a growing list may move its elements.
    DrawItem &button = page.addBox(mm(pxRect), pxToMm(1));
    button.fill = Qt::white;
    // Leaves 2 px free on each side: in a 9 px button the strokes are 5 px long. The second stroke
    // makes the "+" of a collapsed box.
    const QRectF inner = pxRect.adjusted(2, 2, -2, -2);
    const QPointF c = pxRect.center();
    page.addLine(mm(QPointF(inner.left(), c.y())), mm(QPointF(inner.right(), c.y())), pxToMm(1));
    if (!expanded)
        page.addLine(mm(QPointF(c.x(), inner.top())), mm(QPointF(c.x(), inner.bottom())), pxToMm(1));
}

void addMark(ReportPage &page, const QRectF &box, const QColor &color)
{
    // A frame 3 px larger on every side, so an 80 x 40 box gets one of 86 x 46. The box's own
    // shape is not passed on to it.
    DrawItem &mark = page.addBox(mm(box.adjusted(-kMarkMargin, -kMarkMargin, kMarkMargin, kMarkMargin)), pxToMm(2));
    mark.lineColor = color;
}

} // namespace

FontSpec orgChartFont()
{
    return FontSpec{u"宋体"_s, 9};
}

QRectF textArea(const QRectF &box, BoxShape shape)
{
    // The largest centred rectangle inside an ellipse keeps 1/√2 of each
    // side. A rectangle keeping k of a diamond's width keeps 1 - k of its
    // height: a wide one, as names are mostly one line.
    QSizeF keep(1, 1);
    if (shape == BoxShape::Ellipse)
        keep = QSizeF(M_SQRT1_2, M_SQRT1_2);
    else if (shape == BoxShape::Diamond)
        keep = QSizeF(0.7, 0.3);
    // A 100 x 50 diamond leaves 70 x 15. Its corners lie exactly on the slanted edges, as 35/50 +
    // 7.5/25 = 1.
    QRectF area(0, 0, box.width() * keep.width(), box.height() * keep.height());
    area.moveCenter(box.center());
    // The diamond goes without the padding, as its area is already down to 30 % of the height.
    return shape == BoxShape::Diamond ? area : area.adjusted(2, 1, -2, -1);
}

ReportPage drawOrgChart(const OrgTree &tree, const OrgLayout &layout, const OrgChartLook &look)
{
    ReportPage page;
    // A width of 0 or less is drawn as 1 px.
    const double lineMm = pxToMm(std::max(look.lineWidth, 1));
    for (const QPolygonF &line : layout.connectors) {
        for (qsizetype i = 1; i < line.size(); ++i) {
            // A child straight below its parent has both elbow points in the same place; that
            // segment of no length is left out and two remain.
            if (line.at(i - 1) != line.at(i))
                page.addLine(mm(line.at(i - 1)), mm(line.at(i)), lineMm);
        }
    }
    for (int id : tree.ids()) {
        const auto it = layout.boxes.constFind(id);
        // Boxes inside collapsed branches have no place in the layout and are not drawn.
        if (it == layout.boxes.constEnd())
            continue;
        const OrgNode &node = tree.node(id);
        const QRectF &box = *it;
        if (look.threeD) {
            DrawItem &shadow = page.addBox(mm(box.translated(kShadowOffset, kShadowOffset)), pxToMm(1));
            shadow.shape = node.shape;
            shadow.fill = QColor(128, 128, 128);
            shadow.lineColor = shadow.fill;
        }
        DrawItem &outline = page.addBox(mm(box), pxToMm(1));
        outline.shape = node.shape;
        outline.fill = node.color;
        if (!node.text.isEmpty()) {
            FontSpec font = orgChartFont();
            font.color = textColorOn(node.color);
            DrawItem &text = page.addText(mm(textArea(box, node.shape)), node.text, font, Qt::AlignCenter);
            text.wrap = true;
        }
        if (look.showButtons && !node.children.isEmpty())
            addButton(page, expandButtonRect(box, look.rotated), look.expanded.contains(id));
        if (id == look.current)
            addMark(page, box, QColor(0, 0, 160));
        // Added after the current mark, whose frame has the same size, so on a box that is both,
        // the red one comes last.
        if (id == look.dropTarget)
            addMark(page, box, QColor(220, 0, 0));
    }
    return page;
}

ReportPage transformedPage(const ReportPage &page, double factor, const QPointF &offset)
{
    const auto map = [&](const QRectF &r) {
        // The offset is added after scaling and is not scaled itself: with factor 0.5 and offset
        // 10, x = 40 becomes 30.
        return QRectF(r.x() * factor + offset.x(), r.y() * factor + offset.y(), r.width() * factor,
                      r.height() * factor);
    };
    ReportPage out = page;
    for (DrawItem &item : out.items) {
        item.rect = map(item.rect);
        if (item.clip.isValid())
            item.clip = map(item.clip);
        item.lineWidth *= factor;
        item.font.size *= factor;
    }
    return out;
}
