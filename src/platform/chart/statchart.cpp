#include "statchart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QLegendMarker>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QBarSeries>
#include <QGraphicsItem>
#include <QPainter>
#include <QShowEvent>
#include <QValueAxis>

#include <algorithm>

namespace {

// A zero-width space: appended to a repeated label so that the category axis,
// which merges equal labels, keeps one category per point.
const QChar kZeroWidth(0x200B);

QStringList positionalLabels(const QList<ChartPoint> &points)
{
    QStringList labels;
    for (const ChartPoint &p : points) {
        QString label = p.label;
        while (labels.contains(label))
            label += kZeroWidth;
        labels.append(label);
    }
    return labels;
}

// A bar's value as its label shows it: 3, 2.5, -1.
QString valueText(double value)
{
    return QString::number(value, 'g', 12);
}

QBrush gradientBrush(const QColor &color)
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, color.lighter(160));
    gradient.setColorAt(1, color);
    return QBrush(gradient);
}

// The value range of the points, always holding 0, with a little room above.
std::pair<double, double> valueRange(const QList<ChartPoint> &a, const QList<ChartPoint> &b)
{
    double low = 0, high = 0;
    for (const auto *list : {&a, &b})
        for (const ChartPoint &p : *list) {
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
    if (low == high)
        high = low + 1;
    const double room = (high - low) * 0.1;
    return {low < 0 ? low - room : 0.0, high > 0 ? high + room : 0.0};
}

} // namespace

// The value labels of a bar series, drawn in one pass above each bar (below
// a negative one). Its place follows the plot area as the chart lays out.
class BarValueLabels : public QGraphicsItem {
public:
    struct Label {
        double x = 0; // in categories: 0 is the middle of the first
        double value = 0;
        QString text;
    };

    explicit BarValueLabels(QChart *chart)
        : QGraphicsItem(chart)
        , m_chart(chart)
    {
        setZValue(1000);
        QObject::connect(chart, &QChart::plotAreaChanged, chart, [this] { relayout(); });
    }

    void setLabels(QAbstractSeries *series, QList<Label> labels)
    {
        prepareGeometryChange();
        m_series = series;
        m_labels = std::move(labels);
        update();
    }
    const QList<Label> &labels() const { return m_labels; }
    void relayout()
    {
        prepareGeometryChange();
        update();
    }

    QRectF boundingRect() const override { return m_chart->plotArea().adjusted(-60, -30, 60, 30); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (!m_series)
            return;
        painter->setPen(Qt::black);
        painter->setFont(m_chart->font());
        const QFontMetricsF metrics(painter->font());
        for (const Label &l : std::as_const(m_labels)) {
            const QPointF at = m_chart->mapToPosition(QPointF(l.x, l.value), m_series);
            const double w = metrics.horizontalAdvance(l.text) + 4;
            const double h = metrics.height();
            const QRectF box(at.x() - w / 2, l.value < 0 ? at.y() + 1 : at.y() - h - 1, w, h);
            painter->drawText(box, Qt::AlignCenter, l.text);
        }
    }

private:
    QChart *m_chart;
    QAbstractSeries *m_series = nullptr;
    QList<Label> m_labels;
};

QColor chartPaletteColor(int index)
{
    static const QList<QColor> palette = {
        QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(255, 255, 0), QColor(0, 0, 255),   QColor(255, 0, 255),
        QColor(0, 255, 255), QColor(128, 0, 0),   QColor(0, 255, 0),   QColor(128, 128, 0), QColor(0, 0, 128),
        QColor(128, 0, 128), QColor(0, 128, 128), QColor(255, 128, 0), QColor(128, 128, 128), QColor(192, 128, 255),
    };
    return palette.at(index % palette.size());
}

StatChart::StatChart(Kind kind, const QString &title, QWidget *parent)
    : QChartView(parent)
    , m_kind(kind)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->setTitle(title);
    chart()->setAnimationOptions(QChart::NoAnimation);
    chart()->legend()->setVisible(kind == Kind::Pie);
    rebuild();
}

QString StatChart::title() const
{
    return chart()->title();
}

void StatChart::setTitle(const QString &title)
{
    chart()->setTitle(title);
}

void StatChart::clear()
{
    m_points[0].clear();
    m_points[1].clear();
    rebuild();
}

void StatChart::addPoint(const QString &label, double value, int series)
{
    append(label, value, series);
    rebuild();
}

void StatChart::setPoints(const QList<std::pair<QString, double>> &points, int series)
{
    m_points[(m_kind == Kind::TwoBar && series == 1) ? 1 : 0].clear();
    for (const auto &[label, value] : points)
        append(label, value, series);
    rebuild();
}

void StatChart::append(const QString &label, double value, int series)
{
    const int s = (m_kind == Kind::TwoBar && series == 1) ? 1 : 0;
    QColor color;
    if (m_kind == Kind::TwoBar)
        color = s == 0 ? QColor(Qt::red) : QColor(Qt::green);
    else
        color = chartPaletteColor(static_cast<int>(m_points[0].size()));
    m_points[s].append(ChartPoint{.label = label, .value = value, .color = color});
}

QList<ChartPoint> StatChart::points(int series) const
{
    return m_points[series == 1 ? 1 : 0];
}

QStringList StatChart::axisLabels() const
{
    ensureBuilt();
    QStringList labels;
    for (QAbstractAxis *axis : chart()->axes(Qt::Horizontal))
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
            for (QString label : categories->categories())
                labels.append(label.remove(kZeroWidth));
    return labels;
}

QStringList StatChart::valueLabels() const
{
    ensureBuilt();
    QStringList texts;
    if (m_valueLabels)
        for (const BarValueLabels::Label &l : m_valueLabels->labels())
            texts.append(l.text);
    return texts;
}

QAbstractAxis *StatChart::valueAxis() const
{
    ensureBuilt();
    const auto axes = chart()->axes(Qt::Vertical);
    return axes.isEmpty() ? nullptr : axes.first();
}

QChart *StatChart::builtChart() const
{
    ensureBuilt();
    return chart();
}

void StatChart::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QChartView::showEvent(event);
}

void StatChart::ensureBuilt() const
{
    if (m_dirty)
        const_cast<StatChart *>(this)->build();
}

void StatChart::rebuild()
{
    // Changes in a row are drawn once, after the caller's loop.
    if (m_dirty)
        return;
    m_dirty = true;
    if (isVisible())
        QMetaObject::invokeMethod(this, [this] { ensureBuilt(); }, Qt::QueuedConnection);
}

void StatChart::build()
{
    m_dirty = false;
    QChart *c = chart();
    c->removeAllSeries();

    const QList<ChartPoint> &points = m_points[0];
    if (m_kind == Kind::Pie) {
        auto *pie = new QPieSeries;
        for (const ChartPoint &p : points) {
            QPieSlice *slice = pie->append(p.label, p.value);
            slice->setColor(p.color);
            slice->setLabel(QString::number(p.value));
            slice->setLabelVisible(true);
        }
        c->addSeries(pie);
        // The legend names the slices; the labels show their values.
        const auto markers = c->legend()->markers(pie);
        for (int i = 0; i < markers.size() && i < points.size(); ++i)
            markers.at(i)->setLabel(points.at(i).label);
        return;
    }

    // Both series of the two-series bars share the categories of the longer one.
    const QList<ChartPoint> &longer = m_points[1].size() > points.size() ? m_points[1] : points;
    if (!m_categories) {
        m_categories = new QBarCategoryAxis;
        m_values = new QValueAxis;
        c->addAxis(m_categories, Qt::AlignBottom);
        c->addAxis(m_values, Qt::AlignLeft);
    }
    QBarCategoryAxis *categories = m_categories;
    categories->setCategories(positionalLabels(longer));
    const auto [low, high] = valueRange(m_points[0], m_points[1]);
    m_values->setRange(low, high);

    QAbstractSeries *series = nullptr;
    QList<BarValueLabels::Label> labels;
    if (m_kind == Kind::Line) {
        auto *line = new QLineSeries;
        line->setPointsVisible(false);
        for (int i = 0; i < points.size(); ++i)
            line->append(i, points.at(i).value);
        c->addSeries(line);
        for (int i = 0; i < points.size(); ++i)
            line->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, points.at(i).color);
        series = line;
        if (!points.isEmpty())
            categories->setRange(categories->categories().first(), categories->categories().last());
    } else if (m_kind == Kind::TwoBar) {
        auto *bars = new QBarSeries;
        for (int s = 0; s < 2; ++s) {
            auto *set = new QBarSet(s == 0 ? QStringLiteral("男") : QStringLiteral("女"));
            for (const ChartPoint &p : m_points[s])
                set->append(p.value);
            set->setBrush(gradientBrush(s == 0 ? QColor(Qt::red) : QColor(Qt::green)));
            bars->append(set);
        }
        c->addSeries(bars);
        series = bars;
        // Two bars share a category: each takes half of the series' width.
        const double half = bars->barWidth() / 2;
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < m_points[s].size(); ++i)
                labels.append({i - half / 2 + s * half, m_points[s].at(i).value, valueText(m_points[s].at(i).value)});
    } else {
        // One set per point, holding its value at its own category only:
        // each bar takes its own colour.
        auto *bars = new QStackedBarSeries;
        for (int i = 0; i < points.size(); ++i) {
            auto *set = new QBarSet(points.at(i).label);
            for (int j = 0; j < points.size(); ++j)
                set->append(j == i ? points.at(i).value : 0.0);
            set->setBrush(gradientBrush(points.at(i).color));
            bars->append(set);
            labels.append({double(i), points.at(i).value, valueText(points.at(i).value)});
        }
        c->addSeries(bars);
        series = bars;
    }
    series->attachAxis(categories);
    series->attachAxis(m_values);
    if (m_kind != Kind::Line) {
        if (!m_valueLabels)
            m_valueLabels = new BarValueLabels(c);
        m_valueLabels->setLabels(series, labels);
    }
}
