#pragma once

#include "orgdrawing.h"
#include "orglayout.h"
#include "orgtree.h"

#include <QGraphicsView>
#include <QImage>

class QGraphicsScene;
class OrgChartItem;

// The organisation chart on screen: boxes joined by lines, laid out from an
// OrgTree. Clicking a box reports it (the owner decides whether it becomes
// current); with dragging allowed, a box dropped onto another is reported
// with its target, a drop onto itself or into its own subtree never.
class OrgChartView : public QGraphicsView {
    Q_OBJECT
public:
    explicit OrgChartView(QWidget *parent = nullptr);
    ~OrgChartView() override;

    // Shows another tree; expanded boxes that are still there stay
    // expanded, new ones come collapsed.
    void setTree(OrgTree tree);
    const OrgTree &tree() const { return m_tree; }
    // Gives one box another look (width, height, shape, colour) at once.
    void restyle(int id, const OrgRow &row);

    void setIndents(int x, int y);
    int indentX() const { return m_options.indentX; }
    int indentY() const { return m_options.indentY; }
    void setLineWidth(int width);
    int lineWidth() const { return m_look.lineWidth; }
    void set3D(bool on);
    bool is3D() const { return m_look.threeD; }
    void setRotated(bool on);
    bool isRotated() const { return m_options.rotated; }
    // Scales the chart to fit the window while on, 100 % while off.
    void setZoomToFit(bool on);
    bool zoomToFit() const { return m_zoomToFit; }
    void setShowButtons(bool on);
    bool showButtons() const { return m_look.showButtons; }
    void setCanDrag(bool on);
    bool canDrag() const { return m_canDrag; }

    void expandAll();
    void collapseAll();
    void setExpanded(int id, bool expanded);
    bool isExpanded(int id) const { return m_look.expanded.contains(id); }

    int currentId() const { return m_look.current; }
    void setCurrentId(int id);
    // Whether a box is being dragged now.
    bool dragging() const { return m_dragging; }

    const OrgLayoutOptions &layoutOptions() const { return m_options; }
    const OrgChartLook &look() const { return m_look; }
    const OrgLayout &chartLayout() const { return m_layout; }
    // A box's place in the window's visible area; empty when it is not shown.
    QRect boxInView(int id) const;
    // What the window shows of the chart now, at the visible area's size.
    QImage visibleImage();

Q_SIGNALS:
    void boxClicked(int id);
    void boxDropped(int id, int targetId);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    void redraw();
    void applyZoom();
    int expandButtonAt(const QPointF &scenePos) const;
    // A box that `m_pressed` may be dropped onto, 0 when none.
    int dropTargetAt(const QPointF &scenePos) const;
    void endDrag();

    OrgTree m_tree;
    OrgLayoutOptions m_options;
    OrgChartLook m_look;
    OrgLayout m_layout;
    bool m_zoomToFit = false;
    bool m_canDrag = false;
    QGraphicsScene *m_scene;
    OrgChartItem *m_item;
    int m_pressed = 0;
    QPoint m_pressPos;
    bool m_dragging = false;
};
