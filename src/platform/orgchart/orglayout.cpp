/*
 * Computes where each shown box and connector goes. The room a subtree needs is found from the
 * leaves upwards and cached, then boxes are placed from the roots downwards, each centred in its
 * room. All of this works on two abstract axes, so one algorithm serves both the upright and the
 * rotated chart. Hit testing and the place of the expand button use the resulting rectangles.
 */
#include "orglayout.h"

#include <algorithm>

namespace {

// Coordinates along the two axes of the chart: `along` goes from a parent
// to its children, `across` from one sibling to the next. Unrotated, across
// is x and along is y; rotated, the other way round.
class Axes {
public:
    // indentX stays the horizontal gap and indentY the vertical one, so their roles swap: with 20
    // and 30, a rotated chart has 30 between siblings and 20 between levels.
    explicit Axes(const OrgLayoutOptions &o)
        : m_rotated(o.rotated)
        , m_siblingGap(o.rotated ? o.indentY : o.indentX)
        , m_levelGap(o.rotated ? o.indentX : o.indentY)
    {
    }
    double across(const QSizeF &s) const { return m_rotated ? s.height() : s.width(); }
    double along(const QSizeF &s) const { return m_rotated ? s.width() : s.height(); }
    QRectF rect(double acrossPos, double alongPos, const QSizeF &s) const
    {
        // Only the position is swapped; a box keeps its width and height in a rotated chart.
        return m_rotated ? QRectF(alongPos, acrossPos, s.width(), s.height())
                         : QRectF(acrossPos, alongPos, s.width(), s.height());
    }
    QPointF point(double acrossPos, double alongPos) const
    {
        return m_rotated ? QPointF(alongPos, acrossPos) : QPointF(acrossPos, alongPos);
    }
    double acrossCentre(const QRectF &r) const { return m_rotated ? r.center().y() : r.center().x(); }
    double alongStart(const QRectF &r) const { return m_rotated ? r.left() : r.top(); }
    double alongEnd(const QRectF &r) const { return m_rotated ? r.right() : r.bottom(); }
    double siblingGap() const { return m_siblingGap; }
    double levelGap() const { return m_levelGap; }

private:
    bool m_rotated;
    double m_siblingGap;
    double m_levelGap;
};

// Serves a single run(), which moves the result out. It holds references to the tree and the
// expanded set, so both must outlive it and stay unchanged meanwhile, as cached extents depend on
// them.
class Layouter {
public:
    Layouter(const OrgTree &tree, const OrgLayoutOptions &options, const QSet<int> &expanded)
        : m_tree(tree)
        , m_axes(options)
        , m_expanded(expanded)
    {
    }

    OrgLayout run()
    {
        double across = 0;
        for (int root : m_tree.roots()) {
            place(root, across, 0);
            // Advances by the whole subtree's room, not the root's own width, so neighbouring
            // trees do not overlap.
            across += extent(root) + m_axes.siblingGap();
        }
        // Uniting with a null rectangle yields the other one, so the first box needs no special
        // case; an empty chart keeps null bounds.
        for (const QRectF &box : std::as_const(m_out.boxes))
            m_out.bounds = m_out.bounds.united(box);
        if (!m_out.boxes.isEmpty())
            m_out.bounds.setTopLeft(QPointF(0, 0));
        return std::move(m_out);
    }

private:
    const QList<int> &shownChildren(int id) const
    {
        // A shared empty list lets a collapsed box return a reference like an expanded one.
        static const QList<int> none;
        const OrgNode &node = m_tree.node(id);
        return m_expanded.contains(id) ? node.children : none;
    }

    double childrenSpan(int id)
    {
        const QList<int> &children = shownChildren(id);
        double span = 0;
        for (int child : children)
            span += extent(child);
        // Gaps lie only between children: widths 60, 80 and 40 with a gap of 20 span 180 + 40 =
        // 220. The maximum keeps the count at 0 when there are no children.
        return span + m_axes.siblingGap() * std::max<qsizetype>(children.size() - 1, 0);
    }

    // The room a subtree takes across the chart.
    double extent(int id)
    {
        // Extents are asked for again at every level while placing; without the cache each request
        // would walk the subtree anew.
        if (const auto it = m_extent.constFind(id); it != m_extent.constEnd())
            return *it;
        const double own = m_axes.across(m_tree.node(id).size);
        // A parent wider than its children together sets the room itself.
        const double e = shownChildren(id).isEmpty() ? own : std::max(own, childrenSpan(id));
        m_extent.insert(id, e);
        return e;
    }

    void place(int id, double acrossStart, double alongStart)
    {
        const OrgNode &node = m_tree.node(id);
        const double room = extent(id);
        // acrossStart is where the subtree's room begins, not the box: in a room of 220, a box 100
        // wide starts 60 further on.
        const QRectF box = m_axes.rect(acrossStart + (room - m_axes.across(node.size)) / 2, alongStart, node.size);
        m_out.boxes.insert(id, box);

        const QList<int> &children = shownChildren(id);
        if (children.isEmpty())
            return;
        // Measured from this parent's own edge, so boxes of equal depth in different branches need
        // not line up. With the edge at 40 and a gap of 20, the elbow is at 50 and the children
        // start at 60.
        const double childAlong = m_axes.alongEnd(box) + m_axes.levelGap();
        const double elbow = m_axes.alongEnd(box) + m_axes.levelGap() / 2;
        const double from = m_axes.acrossCentre(box);
        // Centres the children when the parent is the wider one: a span of 60 in a room of 100
        // starts 20 in.
        double across = acrossStart + (room - childrenSpan(id)) / 2;
        for (int child : children) {
            // The child goes first, as its connector ends at the box this call stores.
            place(child, across, childAlong);
            const QRectF childBox = m_out.boxes.value(child);
            const double to = m_axes.acrossCentre(childBox);
            QPolygonF line;
            line << m_axes.point(from, m_axes.alongEnd(box)) << m_axes.point(from, elbow) << m_axes.point(to, elbow)
                 << m_axes.point(to, m_axes.alongStart(childBox));
            m_out.connectors.append(line);
            across += extent(child) + m_axes.siblingGap();
        }
    }

    const OrgTree &m_tree;
    Axes m_axes;
    const QSet<int> &m_expanded;
    QHash<int, double> m_extent;
    OrgLayout m_out;
};

} // namespace

int OrgLayout::boxAt(const QPointF &point) const
{
    for (auto it = boxes.constBegin(); it != boxes.constEnd(); ++it) {
        // Tests the rectangle whatever the shape, so the empty corner of an ellipse counts as a
        // hit. Edges count too.
        if (it.value().contains(point))
            return it.key();
    }
    return 0;
}

OrgLayout layoutOrgChart(const OrgTree &tree, const OrgLayoutOptions &options, const QSet<int> &expanded)
{
    return Layouter(tree, options, expanded).run();
}

QRectF expandButtonRect(const QRectF &box, bool rotated)
{
    QRectF button(0, 0, kExpandButtonSize, kExpandButtonSize);
    // Centred on the edge, so half of it sticks out: with the bottom at 40, a 9 px button reaches
    // from 35.5 to 44.5. Drawing and clicking both use this rectangle.
    button.moveCenter(rotated ? QPointF(box.right(), box.center().y()) : QPointF(box.center().x(), box.bottom()));
    return button;
}
