#pragma once

#include "orgtree.h"

#include <QHash>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSet>

// How the boxes are spaced: `indentX` pixels between boxes side by side,
// `indentY` between boxes one above the other. A rotated chart grows from
// left to right instead of from top to bottom.
struct OrgLayoutOptions {
    int indentX = 20;
    int indentY = 20;
    bool rotated = false;
};

// Where everything of a chart goes, in pixels from the chart's corner.
struct OrgLayout {
    QHash<int, QRectF> boxes;      // the boxes shown
    QList<QPolygonF> connectors;   // one line from a parent to each child shown
    QRectF bounds;                 // the boxes together, from (0, 0)

    // The box shown at `point`, 0 when none is.
    int boxAt(const QPointF &point) const;
};

// Lays out the boxes of `tree` with the children of the `expanded` boxes
// shown: each parent centred over (rotated: beside) its children, children
// `indentY` below their parent's bottom (rotated: `indentX` right of its
// right edge), neighbours `indentX` apart (rotated: `indentY`). Top-level
// boxes stand side by side from the corner.
OrgLayout layoutOrgChart(const OrgTree &tree, const OrgLayoutOptions &options, const QSet<int> &expanded);

// The expand button of a box with children: a small square on the middle of
// the edge its children hang from.
QRectF expandButtonRect(const QRectF &box, bool rotated);
constexpr int kExpandButtonSize = 9;
