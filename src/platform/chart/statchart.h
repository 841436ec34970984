#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>

class ChartTexts;
class QAbstractAxis;
class QValueAxis;

// The fixed colours the charts give their points in turn.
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
// below the axis.
class StatChart : public QChartView {
    Q_OBJECT
public:
    enum class Kind {
        Bar,        // a colour per point, value labels, gradient
        TwoBar,     // series 0 male in red, series 1 female in green, no legend entries
        Pie,        // flat, value labels
        Line,       // a colour per point, no markers
    };

    explicit StatChart(Kind kind, const QString &title, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString title() const;
    void setTitle(const QString &title);

    // Drops every point of every series.
    void clear();
    // Adds a point to `series` (0, or 1 for the female bars); its colour is
    // the palette's next one (red and green for the two-series bars).
    void addPoint(const QString &label, double value, int series = 0);
    // Replaces the points of `series` by (label, value) pairs, drawn once.
    void setPoints(const QList<std::pair<QString, double>> &points, int series = 0);

    int seriesCount() const { return m_kind == Kind::TwoBar ? 2 : 1; }
    QList<ChartPoint> points(int series = 0) const;
    // The category labels shown under the bars or the line, in order.
    QStringList axisLabels() const;
    // The value labels over the bars, in the order drawn (series 0, then 1).
    QStringList valueLabels() const;
    // The value axis (bars and line), nullptr for a pie.
    QAbstractAxis *valueAxis() const;
    // The chart with its series drawn from the current points. A hidden
    // chart draws them only when it shows or is asked for them, so a run
    // that fills several chart pages builds only the page in view.
    QChart *builtChart() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void append(const QString &label, double value, int series);
    void rebuild();
    void build();
    void ensureBuilt() const;

    bool m_dirty = false;

    Kind m_kind;
    // The axes of the bar and line charts, made once and kept across runs.
    QValueAxis *m_positions = nullptr;
    QValueAxis *m_values = nullptr;
    // The category and value labels, drawn by one item.
    ChartTexts *m_texts = nullptr;
    QList<ChartPoint> m_points[2];
};
