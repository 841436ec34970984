/*
 * Shows an organisation chart in a graphics view whose scene holds one item that paints
 * everything. Setters change the tree, the options or the look, then call relayout() where boxes
 * may move or redraw() where only the appearance changes; relayout() itself ends in redraw(), and
 * that in applyZoom(). The mouse handlers turn presses and moves into signals and share the
 * pressed box, the dragging flag and the marked drop target, which endDrag() clears together. Id 0
 * stands for no box throughout.
 */
#include "orgchartview.h"

#include "platform/report/reportrender.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double kSceneMargin = 10; // px around the chart
}

// The whole chart as one scene item, painted from its drawing items.
class OrgChartItem : public QGraphicsItem {
public:
    void setDrawing(ReportPage page, const QRectF &bounds)
    {
        // Has to run before m_bounds changes: the scene still files the item under its old
        // rectangle and would otherwise leave stale areas behind.
        prepareGeometryChange();
        m_page = std::move(page);
        m_bounds = bounds;
        update();
    }
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The items are millimetres at 96 dots per inch; the scene is in pixels.
        paintPage(*painter, m_page, QPointF(0, 0), 96.0 / kMmPerInch);
    }

private:
    ReportPage m_page;
    // In scene pixels, while the items of m_page are in millimetres; paint() scales only the
    // latter.
    QRectF m_bounds;
};

OrgChartView::OrgChartView(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
    , m_item(new OrgChartItem)
{
    setScene(m_scene);
    // The scene takes ownership of the item and the view owns the scene, so the destructor has
    // nothing to delete.
    m_scene->addItem(m_item);
    setBackgroundBrush(Qt::white);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    relayout();
}

OrgChartView::~OrgChartView() = default;

void OrgChartView::setTree(OrgTree tree)
{
    // Filtered against the new tree before it is moved from; ids that have gone would otherwise
    // stay in the set.
    QSet<int> kept;
    for (int id : std::as_const(m_look.expanded)) {
        if (tree.contains(id))
            kept.insert(id);
    }
    m_tree = std::move(tree);
    m_look.expanded = kept;
    if (!m_tree.contains(m_look.current))
        m_look.current = 0;
    // Drops a press on a box of the old tree. If a target was marked this redraws the new tree
    // with the old layout, which works because drawOrgChart() skips ids without a box; relayout()
    // then replaces that layout.
    endDrag();
    relayout();
}

void OrgChartView::restyle(int id, const OrgRow &row)
{
    OrgNode *node = m_tree.find(id);
    if (!node)
        return;
    applyRowStyle(*node, row);
    relayout();
}

void OrgChartView::setIndents(int x, int y)
{
    m_options.indentX = x;
    m_options.indentY = y;
    relayout();
}

void OrgChartView::setLineWidth(int width)
{
    m_look.lineWidth = width;
    redraw();
}

void OrgChartView::set3D(bool on)
{
    m_look.threeD = on;
    redraw();
}

void OrgChartView::setRotated(bool on)
{
    // The flag is kept twice: the layout and expandButtonAt() read it from m_options, the drawing
    // from m_look. Both must agree, or buttons are drawn where clicks do not find them.
    m_options.rotated = on;
    m_look.rotated = on;
    relayout();
}

void OrgChartView::setZoomToFit(bool on)
{
    m_zoomToFit = on;
    applyZoom();
}

void OrgChartView::setShowButtons(bool on)
{
    m_look.showButtons = on;
    redraw();
}

void OrgChartView::setCanDrag(bool on)
{
    m_canDrag = on;
    if (!on)
        endDrag();
}

void OrgChartView::expandAll()
{
    // Boxes without children are put in the set too, so they show their children at once if a
    // later tree gives them some.
    const QList<int> ids = m_tree.ids();
    m_look.expanded = QSet<int>(ids.cbegin(), ids.cend());
    relayout();
}

void OrgChartView::collapseAll()
{
    m_look.expanded.clear();
    relayout();
}

void OrgChartView::setExpanded(int id, bool expanded)
{
    if (expanded)
        m_look.expanded.insert(id);
    else
        m_look.expanded.remove(id);
    relayout();
}

void OrgChartView::setCurrentId(int id)
{
    m_look.current = m_tree.contains(id) ? id : 0;
    redraw();
    // A box in a collapsed branch becomes current but has no place in the layout, so nothing
    // scrolls.
    if (const auto it = m_layout.boxes.constFind(m_look.current); it != m_layout.boxes.constEnd())
        ensureVisible(*it, 10, 10);
}

QRect OrgChartView::boxInView(int id) const
{
    const auto it = m_layout.boxes.constFind(id);
    if (it == m_layout.boxes.constEnd())
        return {};
    // Not clipped to the window: a box scrolled out of sight gives a rectangle outside the
    // viewport.
    return mapFromScene(*it).boundingRect();
}

QImage OrgChartView::visibleImage()
{
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    viewport()->render(&image);
    return image;
}

void OrgChartView::relayout()
{
    m_layout = layoutOrgChart(m_tree, m_options, m_look.expanded);
    redraw();
}

void OrgChartView::redraw()
{
    // Room for the shadows, the marks and the buttons beyond the boxes.
    const QRectF bounds = m_layout.bounds.adjusted(-kSceneMargin, -kSceneMargin, kSceneMargin, kSceneMargin);
    m_item->setDrawing(drawOrgChart(m_tree, m_layout, m_look), bounds);
    // Set explicitly because a scene left to work out its own rectangle only grows, and a
    // collapsed chart would keep its old scroll range. applyZoom() fits this rectangle, so it
    // comes last.
    m_scene->setSceneRect(bounds);
    applyZoom();
}

void OrgChartView::applyZoom()
{
    if (m_zoomToFit && !m_layout.boxes.isEmpty())
        fitInView(m_scene->sceneRect(), Qt::KeepAspectRatio);
    else
        resetTransform();
}

int OrgChartView::expandButtonAt(const QPointF &scenePos) const
{
    if (!m_look.showButtons)
        return 0;
    for (auto it = m_layout.boxes.constBegin(); it != m_layout.boxes.constEnd(); ++it) {
        if (!m_tree.node(it.key()).children.isEmpty() && expandButtonRect(*it, m_options.rotated).contains(scenePos))
            return it.key();
    }
    return 0;
}

int OrgChartView::dropTargetAt(const QPointF &scenePos) const
{
    // Reads m_pressed, so it must be called before endDrag() clears it.
    const int target = m_layout.boxAt(scenePos);
    if (target == 0 || m_tree.isWithin(target, m_pressed))
        return 0;
    return target;
}

void OrgChartView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    const QPointF at = mapToScene(event->position().toPoint());
    // Tested before the boxes, as half of a button lies on its box and the click would otherwise
    // count as one on the box.
    if (const int button = expandButtonAt(at)) {
        setExpanded(button, !isExpanded(button));
        return;
    }
    // Stored before the signal goes out, so a slot that calls setTree() can still cancel the
    // press.
    m_pressed = m_layout.boxAt(at);
    m_pressPos = event->position().toPoint();
    if (m_pressed)
        Q_EMIT boxClicked(m_pressed);
}

void OrgChartView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !m_canDrag) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Small movements stay a click: with a start distance of 10, a move by (4, 5) counts 9 and is
    // ignored. Once dragging, the distance no longer matters, even back at the starting point.
    if (!m_dragging && (pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    const int target = dropTargetAt(mapToScene(pos));
    viewport()->setCursor(target ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // A redraw rebuilds the whole drawing, so it is done only when the target changes, not on each
    // move.
    if (target != m_look.dropTarget) {
        m_look.dropTarget = target;
        redraw();
    }
}

void OrgChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    // The box and the target are taken before endDrag() resets them, and the signal follows it, so
    // a slot may replace the tree with no drag pending.
    const int moved = m_pressed;
    const int target = m_dragging ? dropTargetAt(mapToScene(event->position().toPoint())) : 0;
    endDrag();
    if (target)
        Q_EMIT boxDropped(moved, target);
}

void OrgChartView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int id = m_layout.boxAt(mapToScene(event->position().toPoint()));
    if (id && !m_tree.node(id).children.isEmpty())
        setExpanded(id, !isExpanded(id));
}

void OrgChartView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    applyZoom();
}

void OrgChartView::endDrag()
{
    // Remembered before the reset: a redraw is needed only when a drop mark has to disappear.
    const bool marked = m_look.dropTarget != 0;
    m_pressed = 0;
    m_dragging = false;
    m_look.dropTarget = 0;
    viewport()->unsetCursor();
    if (marked)
        redraw();
}
