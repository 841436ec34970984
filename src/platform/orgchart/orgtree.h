#pragma once

#include "platform/report/reportdocument.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariant>

// "Rectangle", "Round Rect", "Ellipse", "Diamond": the names the shape box
// offers and the [形状] column stores.
const QStringList &nodeShapeNames();
// The index of `name` among nodeShapeNames(), without regard to case; 0
// (a rectangle) for any other text; BoxShape in the same order.
int GetShape(const QString &name);
// The index of "Left", "Center" or "Right", without regard to case; 0 when
// none matches.
int GetNodeAlign(const QString &name);

// What a box looks like when its row leaves a setting unreadable.
constexpr int kDefaultNodeWidth = 60;
constexpr int kDefaultNodeHeight = 50;

// One row of the chart's table as the chart reads it. Style values are the
// row's raw column values: a Null or unreadable one leaves that setting at
// its default.
struct OrgRow {
    int id = 0;
    int parent = 0; // 0: a top-level box
    QString text;
    QVariant order; // Null sorts first
    QVariant width;
    QVariant height;
    QVariant shape;
    QVariant color; // a Windows colour value $00BBGGRR
};

// A box of the chart with its resolved look.
struct OrgNode {
    int id = 0;
    int parent = 0;
    QString text;
    QSizeF size{kDefaultNodeWidth, kDefaultNodeHeight};
    BoxShape shape = BoxShape::Rectangle;
    QColor color = Qt::white;
    QList<int> children = {}; // in sibling order
};

// The look a row gives its box, each setting on its own.
void applyRowStyle(OrgNode &node, const OrgRow &row);

// The forest of boxes built from the rows: top-level rows (parent 0) in
// sibling order ([顺序号], a Null first, then ID), each with its subtree. A
// row whose parent is missing hangs nowhere; a parent chain that loops is
// followed once, so every box appears once.
class OrgTree {
public:
    static OrgTree fromRows(const QList<OrgRow> &rows);

    const QList<int> &roots() const { return m_roots; }
    bool contains(int id) const { return m_nodes.contains(id); }
    const OrgNode &node(int id) const;
    OrgNode *find(int id);
    int size() const { return static_cast<int>(m_nodes.size()); }
    // Every box in drawing order (each root, then its subtree depth first).
    QList<int> ids() const;
    // Whether `id` is `ancestor` itself or lies anywhere below it.
    bool isWithin(int id, int ancestor) const;

private:
    void addSubtree(int id, const QHash<int, QList<const OrgRow *>> &byParent);

    QList<int> m_roots;
    QHash<int, OrgNode> m_nodes;
};
