/*
 * Builds the forest of chart boxes from table rows and answers questions about it. fromRows()
 * sorts the rows, groups them by parent and places the roots, and addSubtree() hangs the
 * descendants below each. Boxes live in one hash by ID and refer to each other by ID alone, so
 * walks up and down the tree are hash lookups.
 */
#include "orgtree.h"
#include "platform/text/textutil.h"

#include "platform/ui/recordsetmodel.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

const QStringList &nodeShapeNames()
{
    static const QStringList names{u"Rectangle"_s, u"Round Rect"_s,
                                   u"Ellipse"_s, u"Diamond"_s};
    return names;
}

namespace {

int indexIn(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

// A positive whole number of pixels, or nothing.
std::optional<double> pixels(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    const std::optional<double> n = cellNumber(v);
    if (!n || *n < 1)
        return std::nullopt;
    return n;
}

} // namespace

int GetShape(const QString &name)
{
    return indexIn(nodeShapeNames(), name);
}

int GetNodeAlign(const QString &name)
{
    static const QStringList names{u"Left"_s, u"Center"_s, u"Right"_s};
    return indexIn(names, name);
}

void applyRowStyle(OrgNode &node, const OrgRow &row)
{
    if (const auto w = pixels(row.width))
        node.size.setWidth(*w);
    if (const auto h = pixels(row.height))
        node.size.setHeight(*h);
    // An unreadable size or colour leaves the node's value alone, but an unknown shape name sets
    // the rectangle, since GetShape() returns 0 for it.
    if (!row.shape.isNull())
        node.shape = static_cast<BoxShape>(GetShape(row.shape.toString()));
    if (!row.color.isNull()) {
        bool ok = false;
        // The text must be a plain decimal number: 255 is $000000FF, red, while text such as $FF
        // fails and keeps the colour.
        const int bgr = row.color.toString().trimmed().toInt(&ok);
        if (ok)
            node.color = winColor(bgr);
    }
}

OrgTree OrgTree::fromRows(const QList<OrgRow> &rows)
{
    QList<const OrgRow *> sorted;
    sorted.reserve(rows.size());
    for (const OrgRow &r : rows)
        sorted.append(&r);
    // Two Null orders both read as 0 and fall through to the ID. Orders Null, 2, 1 for IDs 7, 4, 9
    // give 7, 9, 4. Rows equal in both keep their input order, so the first of a repeated ID wins
    // among siblings.
    std::stable_sort(sorted.begin(), sorted.end(), [](const OrgRow *a, const OrgRow *b) {
        if (a->order.isNull() != b->order.isNull())
            return a->order.isNull();
        const qint64 oa = a->order.toLongLong();
        const qint64 ob = b->order.toLongLong();
        if (oa != ob)
            return oa < ob;
        return a->id < b->id;
    });
    QHash<int, QList<const OrgRow *>> byParent;
    for (const OrgRow *r : std::as_const(sorted))
        byParent[r->parent].append(r);

    OrgTree tree;
    for (const OrgRow *r : byParent.value(0)) {
        if (tree.m_nodes.contains(r->id))
            continue;
        OrgNode node{r->id, 0, r->text};
        applyRowStyle(node, *r);
        tree.m_nodes.insert(r->id, node);
        tree.m_roots.append(r->id);
        tree.addSubtree(r->id, byParent);
    }
    return tree;
}

void OrgTree::addSubtree(int id, const QHash<int, QList<const OrgRow *>> &byParent)
{
    // Iterative, so a deep chain cannot exhaust the stack; a box already
    // placed (a loop, a repeated ID) is not placed again.
    QList<int> pending{id};
    while (!pending.isEmpty()) {
        const int parent = pending.takeLast();
        QList<int> added;
        for (const OrgRow *r : byParent.value(parent)) {
            if (m_nodes.contains(r->id))
                continue;
            OrgNode node{r->id, parent, r->text};
            applyRowStyle(node, *r);
            m_nodes.insert(r->id, node);
            // The parent is looked up after the insert, which can rehash the table and invalidate
            // earlier references.
            m_nodes[parent].children.append(r->id);
            added.append(r->id);
        }
        // Pushed in reverse so that the first sibling is popped first.
        for (auto it = added.crbegin(); it != added.crend(); ++it)
            pending.append(*it);
    }
}

const OrgNode &OrgTree::node(int id) const
{
    // An unknown ID gets this shared default node, with ID 0 and no children.
    static const OrgNode none;
    const auto it = m_nodes.constFind(id);
    return it == m_nodes.constEnd() ? none : *it;
}

// Changing parent or children through the pointer does not update the box at the other end of the
// link.
OrgNode *OrgTree::find(int id)
{
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? nullptr : &*it;
}

QList<int> OrgTree::ids() const
{
    QList<int> out;
    out.reserve(m_nodes.size());
    QList<int> pending(m_roots.crbegin(), m_roots.crend());
    while (!pending.isEmpty()) {
        const int id = pending.takeLast();
        out.append(id);
        const QList<int> &children = node(id).children;
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending.append(*it);
    }
    return out;
}

bool OrgTree::isWithin(int id, int ancestor) const
{
    // The walk climbs the parent links and ends at 0, above the roots, so 0 is never found as an
    // ancestor. The step limit ends it even if the links form a loop.
    for (int at = id, steps = 0; at != 0 && steps <= m_nodes.size(); ++steps) {
        if (at == ancestor)
            return true;
        const auto it = m_nodes.constFind(at);
        if (it == m_nodes.constEnd())
            return false;
        at = it->parent;
    }
    return false;
}
