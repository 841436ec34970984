#include "statchart.h"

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
#include <QHelpEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The most lines' heights category labels on end take under the plot.
constexpr double kUprightRoom = 8;
// The room between value axis labels beyond their text's height.
constexpr double kValueLabelPadding = 4;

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

// Every value of the points of both series.
QList<double> valuesOf(const QList<ChartPoint> &a, const QList<ChartPoint> &b)
{
    QList<double> out;
    out.reserve(a.size() + b.size());
    for (const auto *list : {&a, &b})
        for (const ChartPoint &p : *list)
            out.append(p.value);
    return out;
}

// The shortest run of trailing path parts of `label` (parts split at "\")
// that no other of the distinct `labels` ends with: 一车间 for
// 总公司\生产部\一车间 beside 总公司\生产部\二车间, 生产部\一车间 beside
// 总公司\销售部\一车间. A label without a distinct tail is itself.
QString distinctTail(const QString &label, const QStringList &labels)
{
    const QStringList parts = label.split(QLatin1Char('\\'));
    for (qsizetype k = 1; k < parts.size(); ++k) {
        const QString tail = parts.mid(parts.size() - k).join(QLatin1Char('\\'));
        const bool shared = std::any_of(labels.begin(), labels.end(), [&](const QString &other) {
            return other != label && (other == tail || other.endsWith(QLatin1Char('\\') + tail));
        });
        if (!shared)
            return tail;
    }
    return label;
}

} // namespace

// What a bar or line chart draws over its series, in one pass by one item:
// the category of each point under the plot area (kept by position, so
// repeated labels each keep their place; shortened to the category's width
// so that different labels still read differently, on end where side by
// side they cannot), the value over each bar (under a negative one), the
// segments of a line each in its own colour, and the line at 0 when a value
// is negative.
// Qt Charts would lay out a rich text item per category label and per bar,
// which costs far more than the bars themselves, and draws a line series in
// one colour only.
class ChartOverlay : public QGraphicsItem {
public:
    struct ValueLabel {
        double x = 0; // in categories: 0 is the middle of the first
        double value = 0;
        QString text;
    };

    explicit ChartOverlay(QChart *chart)
        : QGraphicsItem(chart)
        , m_chart(chart)
    {
        setZValue(1000);
        QObject::connect(chart, &QChart::plotAreaChanged, chart, [this] {
            prepareGeometryChange();
            update();
        });
    }

    // A line through `points` (at 0, 1, 2 ...); segment i leads to point i + 1.
    struct Line {
        QList<double> points;
        QList<QColor> segments;
    };

    void set(QAbstractSeries *series, QStringList categories, QList<ValueLabel> values, bool separators, Line line,
             bool zeroLine)
    {
        prepareGeometryChange();
        m_series = series;
        m_separators = separators;
        m_categories = std::move(categories);
        m_values = std::move(values);
        m_line = std::move(line);
        m_zeroLine = zeroLine;
        update();
    }
    const QStringList &categories() const { return m_categories; }

    // A category label as drawn: its text, the box it is drawn in (chart
    // coordinates) and whether it stands on end.
    struct Painted {
        QString text;
        QRectF box;
        bool upright = false;
    };
    // The width of a category at the chart's current size.
    double categoryWidth() const
    {
        const QRectF plot = m_chart->plotArea();
        return m_categories.size() < 2 ? plot.width()
                                       : m_chart->mapToPosition(QPointF(1, 0), m_series).x()
                                             - m_chart->mapToPosition(QPointF(0, 0), m_series).x();
    }
    // The text of category i in `room` pixels: the whole label where it
    // fits, else the shortest tail of its path that no other label shares,
    // shortened in the middle where even that is too wide, so the start and
    // end of each stay in sight.
    QString fitted(int i, double room, const QFontMetricsF &metrics) const
    {
        const QString &label = m_categories.at(i);
        if (metrics.horizontalAdvance(label) <= room)
            return label;
        QStringList distinct = m_categories;
        distinct.removeDuplicates();
        return metrics.elidedText(distinctTail(label, distinct), Qt::ElideMiddle, room);
    }
    // Whether the labels stand on end: some label's distinct tail is wider
    // than its category.
    bool upright() const
    {
        if (!m_series || m_categories.isEmpty())
            return false;
        const QFontMetricsF metrics(m_chart->font());
        const double room = std::max(categoryWidth() - 2, metrics.height());
        QStringList distinct = m_categories;
        distinct.removeDuplicates();
        return std::any_of(distinct.cbegin(), distinct.cend(), [&](const QString &label) {
            return metrics.horizontalAdvance(label) > room
                   && metrics.horizontalAdvance(distinctTail(label, distinct)) > room;
        });
    }
    // The height the category labels take under the plot: a line, or on
    // end the longest of their texts in at most kUprightRoom lines' heights.
    double labelsHeight() const
    {
        const QFontMetricsF metrics(m_chart->font());
        if (!upright())
            return metrics.height();
        const double cap = kUprightRoom * metrics.height();
        double widest = 0;
        for (int i = 0; i < m_categories.size(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(fitted(i, cap, metrics)));
        return widest + 2;
    }
    // The category labels as drawn at the chart's current size: side by
    // side where each label (or its distinct tail) fits its category's
    // width, else on end, reading upwards to the axis.
    QList<Painted> paintedCategories() const
    {
        QList<Painted> out;
        const QRectF plot = m_chart->plotArea();
        if (!m_series || m_categories.isEmpty() || plot.width() < 1 || plot.height() < 1)
            return out;
        const QFontMetricsF metrics(m_chart->font());
        const double h = metrics.height();
        const bool onEnd = upright();
        const double room = onEnd ? labelsHeight() - 2 : std::max(categoryWidth() - 2, h);
        out.reserve(m_categories.size());
        for (int i = 0; i < m_categories.size(); ++i) {
            const QString text = fitted(i, room, metrics);
            const double x = m_chart->mapToPosition(QPointF(i, 0), m_series).x();
            if (onEnd) {
                out.append({text, QRectF(x - h / 2, plot.bottom() + 4, h, room + 2), true});
                continue;
            }
            // The first and last labels of a line stay inside the chart.
            const double w = metrics.horizontalAdvance(text) + 2;
            const double left = std::clamp(x - w / 2, 0.0, std::max(0.0, m_chart->rect().right() - w));
            out.append({text, QRectF(left, plot.bottom() + 4, w, h)});
        }
        return out;
    }
    const QList<ValueLabel> &values() const { return m_values; }
    const Line &line() const { return m_line; }
    bool zeroLine() const { return m_zeroLine; }

    QRectF boundingRect() const override { return m_chart->rect(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF plot = m_chart->plotArea();
        // A chart too small for its plot shows no texts.
        if (!m_series || plot.width() < 1 || plot.height() < 1)
            return;
        painter->setFont(m_chart->font());
        const QFontMetricsF metrics(painter->font());
        const double h = metrics.height();
        if (m_separators) {
            // The bar charts' lines between categories (their axis draws none: its ticks would lay out a
            // hidden label each).
            const auto values = m_chart->axes(Qt::Vertical);
            if (auto *axis = values.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(values.first()))
                painter->setPen(axis->gridLinePen());
            for (int i = 0; i + 1 < m_categories.size(); ++i) {
                const double x = m_chart->mapToPosition(QPointF(i + 0.5, 0), m_series).x();
                painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            }
        }
        if (m_zeroLine) {
            const double y = m_chart->mapToPosition(QPointF(0, 0), m_series).y();
            painter->setPen(QPen(Qt::black, 1));
            painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        for (int i = 0; i < m_line.segments.size() && i + 1 < m_line.points.size(); ++i) {
            painter->setPen(QPen(m_line.segments.at(i), 2, Qt::SolidLine, Qt::RoundCap));
            painter->drawLine(m_chart->mapToPosition(QPointF(i, m_line.points.at(i)), m_series),
                              m_chart->mapToPosition(QPointF(i + 1, m_line.points.at(i + 1)), m_series));
        }
        painter->setPen(m_chart->palette().color(QPalette::Text));
        for (const Painted &label : paintedCategories()) {
            if (!label.upright) {
                painter->drawText(label.box, Qt::AlignCenter, label.text);
                continue;
            }
            // Turned a quarter to the left about the label's top centre: the
            // text ends at the axis.
            painter->save();
            painter->translate(label.box.center().x(), label.box.top());
            painter->rotate(-90);
            painter->drawText(QRectF(-label.box.height(), -label.box.width() / 2, label.box.height(), label.box.width()),
                              Qt::AlignRight | Qt::AlignVCenter, label.text);
            painter->restore();
        }
        painter->setPen(Qt::black);
        for (const ValueLabel &l : std::as_const(m_values)) {
            const QPointF at = m_chart->mapToPosition(QPointF(l.x, l.value), m_series);
            const double w = metrics.horizontalAdvance(l.text) + 4;
            const QRectF box(at.x() - w / 2, l.value < 0 ? at.y() + 1 : at.y() - h - 1, w, h);
            painter->drawText(box, Qt::AlignCenter, l.text);
        }
    }

private:
    QChart *m_chart;
    QAbstractSeries *m_series = nullptr;
    QStringList m_categories;
    QList<ValueLabel> m_values;
    Line m_line;
    bool m_separators = false;
    bool m_zeroLine = false;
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
    // Bars are upright rectangles: smoothing their edges costs and shows nothing.
    setRenderHint(QPainter::Antialiasing, kind == Kind::Pie || kind == Kind::Line);
    chart()->setTitle(title);
    chart()->setAnimationOptions(QChart::NoAnimation);
    chart()->legend()->setVisible(kind == Kind::Pie);
    connect(chart(), &QChart::plotAreaChanged, this, [this] { fitValueAxis(); });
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

void StatChart::setLineColor(const QColor &color)
{
    m_lineColor = color;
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
    else if (m_kind == Kind::Line && m_lineColor.isValid())
        color = m_lineColor;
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
    return m_overlay ? m_overlay->categories() : QStringList();
}

QStringList StatChart::valueLabels() const
{
    ensureBuilt();
    QStringList texts;
    if (m_overlay)
        for (const ChartOverlay::ValueLabel &l : m_overlay->values())
            texts.append(l.text);
    return texts;
}

QStringList StatChart::paintedAxisLabels() const
{
    ensureBuilt();
    QStringList texts;
    if (m_overlay)
        for (const ChartOverlay::Painted &label : m_overlay->paintedCategories())
            texts.append(label.text);
    return texts;
}

QString StatChart::axisLabelAt(const QPoint &pos) const
{
    ensureBuilt();
    if (!m_overlay)
        return {};
    const QPointF at = chart()->mapFromScene(mapToScene(pos));
    const QList<ChartOverlay::Painted> painted = m_overlay->paintedCategories();
    for (qsizetype i = 0; i < painted.size(); ++i)
        if (painted.at(i).box.contains(at))
            return m_overlay->categories().value(i);
    return {};
}

bool StatChart::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString whole = axisLabelAt(help->pos());
        if (!whole.isEmpty()) {
            QToolTip::showText(help->globalPos(), whole, viewport());
            return true;
        }
    }
    return QChartView::viewportEvent(event);
}

QAbstractAxis *StatChart::valueAxis() const
{
    ensureBuilt();
    const auto axes = chart()->axes(Qt::Vertical);
    return axes.isEmpty() ? nullptr : axes.first();
}

AxisScale StatChart::valueScale() const
{
    return axisScale(valuesOf(m_points[0], m_points[1]), m_maxSteps);
}

void StatChart::fitValueAxis()
{
    // A build lays the chart out while its old series are gone; it fits
    // both axes once it is done.
    if (m_building)
        return;
    if (!m_dirty)
        fitCategoryLabels();
    const QRectF plot = chart()->plotArea();
    if (!m_values || plot.height() < 1)
        return;
    // Qt Charts cuts every tick label to "..." when the ticks lie closer
    // than about a line of the labels' font, and hides a label that would
    // overlap the one before.
    const double labelHeight = QFontMetricsF(m_values->labelsFont()).height() + kValueLabelPadding;
    const int steps = axisStepsFitting(plot.height(), labelHeight);
    if (steps == m_maxSteps)
        return;
    m_maxSteps = steps;
    if (!m_dirty)
        applyScale(valueScale());
}

void StatChart::applyScale(const AxisScale &scale)
{
    m_values->setRange(scale.min, scale.max);
    m_values->setTickType(QValueAxis::TicksFixed);
    m_values->setTickCount(static_cast<int>(scale.ticks().size()));
    m_values->setLabelFormat(scale.labelFormat());
}

bool StatChart::zeroLine() const
{
    ensureBuilt();
    return m_overlay && m_overlay->zeroLine();
}

QList<QColor> StatChart::segmentColors() const
{
    ensureBuilt();
    return m_overlay ? m_overlay->line().segments : QList<QColor>();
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
    {
        const QScopedValueRollback building(m_building, true);
        buildSeries();
    }
    fitValueAxis();
}

void StatChart::buildSeries()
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
    QStringList categories;
    for (const ChartPoint &p : longer)
        categories.append(p.label);
    if (!m_positions) {
        // The points stand at 0, 1, 2 ... of a value axis without labels;
        // ChartOverlay writes the categories under it.
        m_positions = new QValueAxis;
        m_positions->setLabelsVisible(false);
        m_positions->setTickType(QValueAxis::TicksFixed);
        m_values = new QValueAxis;
        c->addAxis(m_positions, Qt::AlignBottom);
        c->addAxis(m_values, Qt::AlignLeft);
        m_baseBottomMargin = c->margins().bottom();
    }
    const int n = static_cast<int>(categories.size());
    if (m_kind == Kind::Line) {
        // A grid line through every point.
        m_positions->setRange(0, std::max(n - 1, 1));
        m_positions->setTickCount(std::max(n, 2));
    } else {
        // ChartOverlay draws the lines between the categories.
        m_positions->setRange(-0.5, std::max(n, 1) - 0.5);
        m_positions->setTickCount(2);
        m_positions->setGridLineVisible(false);
    }
    const AxisScale scale = valueScale();
    applyScale(scale);

    QAbstractSeries *series = nullptr;
    QList<ChartOverlay::ValueLabel> labels;
    ChartOverlay::Line drawn;
    if (m_kind == Kind::Line) {
        // The series places the points; the overlay draws its segments.
        auto *line = new QLineSeries;
        line->setPointsVisible(false);
        line->setPen(Qt::NoPen);
        for (int i = 0; i < points.size(); ++i) {
            line->append(i, points.at(i).value);
            drawn.points.append(points.at(i).value);
            if (i > 0)
                drawn.segments.append(points.at(i).color);
        }
        c->addSeries(line);
        series = line;
    } else if (m_kind == Kind::TwoBar) {
        auto *bars = new QBarSeries;
        for (int s = 0; s < 2; ++s) {
            auto *set = new QBarSet(s == 0 ? u"男"_s : u"女"_s);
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
    series->attachAxis(m_positions);
    series->attachAxis(m_values);
    if (!m_overlay)
        m_overlay = new ChartOverlay(c);
    m_overlay->set(series, categories, labels, m_kind != Kind::Line, drawn, scale.min < 0);
    fitCategoryLabels();
}

void StatChart::fitCategoryLabels()
{
    if (!m_overlay)
        return;
    // Room under the plot for the category labels, side by side or on end.
    QMargins margins = chart()->margins();
    const int bottom = m_baseBottomMargin + static_cast<int>(std::ceil(m_overlay->labelsHeight())) + 6;
    if (margins.bottom() == bottom)
        return;
    margins.setBottom(bottom);
    chart()->setMargins(margins);
}
