#pragma once

#include "axisscale.h"

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>

class ChartOverlay;
class QAbstractAxis;
class QTreeWidget;
class QValueAxis;

// The colours the charts give their points in turn: fifteen fixed ones, then
// more, each unlike every one before it, so no two points of a chart share one.
QColor chartPaletteColor(int index);

// One point of a chart as it was added: its label, its value and its colour.
struct ChartPoint {
    QString label;
    double value = 0;
    QColor color;

    bool operator==(const ChartPoint &) const = default;
};

// A statistics chart: the points of one series (two for the male/female
// bars), redrawn after each change. The category axis keeps its labels by
// position, so repeated labels each keep their bar and negative values stay
// below the axis. The value axis ticks at round steps (whole ones for whole
// numbers) and only as many as the plot's height shows labels for, and a
// line marks 0 when a value is negative. Where the categories are numbered
// or some left out for want of room, a key beside the chart names them.
class StatChart : public QChartView {
    Q_OBJECT
public:
    enum class Kind {
        Bar,        // a colour per point, value labels, gradient
        TwoBar,     // series 0 male in red, series 1 female in green, no legend entries
        Pie,        // flat, value labels, a legend naming the slices
        Line,       // a colour per point (or one line colour), no markers
    };

    explicit StatChart(Kind kind, const QString &title, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString title() const;
    void setTitle(const QString &title);
    // A line chart drawn in this one colour instead of a colour per point;
    // an invalid colour returns to a colour per point. Applies to the
    // points added afterwards.
    void setLineColor(const QColor &color);

    // The display format of the values (formatFloat, "0.00" for amounts,
    // as the grid beside shows them) in the value labels, the tooltips and
    // the printed key; empty, the default: plain numbers (3, 2.5, -1).
    void setValueFormat(const QString &format);
    QString valueFormat() const { return m_valueFormat; }
    // A value as the chart writes it.
    QString valueText(double value) const;

    // Drops every point of every series.
    void clear();
    // Adds a point to `series` (0, or 1 for the female bars); its colour is
    // the palette's next one (red and green for the two-series bars, the
    // line colour where one is set).
    void addPoint(const QString &label, double value, int series = 0);
    // Replaces the points of `series` by (label, value) pairs, drawn once.
    void setPoints(const QList<std::pair<QString, double>> &points, int series = 0);

    int seriesCount() const { return m_kind == Kind::TwoBar ? 2 : 1; }
    QList<ChartPoint> points(int series = 0) const;
    // The category labels under the bars or the line, in order, whole (a
    // label's tooltip shows it so).
    QStringList axisLabels() const;
    // The category labels as they are drawn at the chart's current size, in
    // order: whole where they fit, otherwise the distinct end of the path,
    // shortened inside its parts, or numbered 1, 2 ... where no shortening
    // tells them apart; labels on end that would touch leave out the ones
    // between. Empty before the chart is laid out.
    QStringList paintedAxisLabels() const;
    // The whole category label drawn at `pos` (viewport coordinates), empty
    // where none is.
    QString axisLabelAt(const QPoint &pos) const;
    // The tooltip at `pos` (viewport coordinates): a category label or a
    // pie legend entry whole, a bar, point or slice by its whole name and
    // its value(s); empty elsewhere.
    QString tipAt(const QPoint &pos) const;
    // Whether every category label, value label and legend entry is drawn
    // in full at the chart's current size: nothing shortened, numbered or
    // left out. A printed chart that is not adds its key.
    bool drawnWhole() const;
    // Whether the chart at its current size numbers its categories (the
    // axis or the pie's legend) or leaves some of them out: the key beside
    // it then shows, naming every point by its number.
    bool keyed() const;
    // The key beside the chart ("chartKey"): a row per point with its
    // colour, its number, its whole name and its value(s); shown while the
    // chart is keyed.
    QTreeWidget *keyView() const { return m_key; }
    // The value labels over the bars, in the order drawn (series 0, then 1).
    QStringList valueLabels() const;
    // The value axis (bars and line), nullptr for a pie.
    QAbstractAxis *valueAxis() const;
    // The scale of the value axis for the current points, and its ticks
    // (bars and line): as many round steps as the plot's height has room
    // for tick labels of the axis's font, so each label reads whole.
    AxisScale valueScale() const;
    QList<double> valueTicks() const { return valueScale().ticks(); }
    // Whether a line marks 0 across the plot: some value is negative.
    bool zeroLine() const;
    // The colours of a line chart's segments in order: the segment that
    // leads to a point is drawn in that point's colour.
    QList<QColor> segmentColors() const;
    // The chart with its series drawn from the current points. A hidden
    // chart draws them only when it shows or is asked for them, so a run
    // that fills several chart pages builds only the page in view.
    QChart *builtChart() const;

    // Lays the chart out at `size` (chart pixels), labels included: the
    // printed size, then its own again.
    void layOutAt(const QSizeF &size);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // The value axis rescaled for the plot's height when that changes the
    // number of steps it has room for.
    void fitValueAxis();
    void applyScale(const AxisScale &scale);
    // The bottom margin fitted to the category labels' height.
    void fitCategoryLabels();
    // The pie placed and sized beside its legend, with room for its values.
    void fitPie();
    // The bottom margin back to the chart's own before a new size.
    void dropCategoryRoom();
    // Shows the key beside the chart while it is keyed, hides it when not.
    void placeKey();
    // New points: the key's rows are written again when it next shows
    // (fillKeyRows).
    void fillKey();
    void fillKeyRows();
    // The chart over the view's viewport (the key takes the rest).
    void fitChartToViewport();

    void append(const QString &label, double value, int series);
    void rebuild();
    void build();
    void buildSeries();
    // The series of the last build, its values replaced by the points' when
    // it has their shape (as many sets and values): Qt Charts then moves its
    // bars instead of making them again. nullptr when a new one is needed.
    QAbstractSeries *refilledSeries();
    void ensureBuilt() const;

    bool m_dirty = false;
    bool m_building = false;
    // The most steps the value axis has room for (0: not laid out yet, no limit).
    int m_maxSteps = 0;
    // The chart's own bottom margin, below the room for the category labels.
    int m_baseBottomMargin = 0;

    Kind m_kind;
    // The axes of the bar and line charts, made once and kept across runs.
    QValueAxis *m_positions = nullptr;
    QValueAxis *m_values = nullptr;
    // The category and value labels, the line's segments and the zero
    // line, drawn by one item.
    ChartOverlay *m_overlay = nullptr;
    QColor m_lineColor;
    QString m_valueFormat;
    QTreeWidget *m_key = nullptr;
    bool m_placingKey = false;
    bool m_keyFilled = false; // the key's rows are those of the points
    QList<ChartPoint> m_points[2];
};
