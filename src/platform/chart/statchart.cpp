#include "statchart.h"

#include "platform/text/formatfloat.h"

#include <QBarSet>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QResizeEvent>
#include <QChart>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QBarSeries>
#include <QGraphicsItem>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QToolTip>
#include <QTreeWidget>
#include <QHeaderView>
#include <QPixmap>
#include <QIcon>
#include <QValueAxis>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// The most lines' heights category labels on end take under the plot, and
// the most of the chart's height they take whatever its size.
constexpr double kUprightRoom = 12;
constexpr double kUprightShare = 0.3;
// The least width a chart keeps beside its key when the key widens for its
// names: narrower, the value axis's labels have no room.
constexpr int kChartLeast = 360;
// The most of a pie chart's width its legend takes.
constexpr double kLegendShare = 0.55;
// The height each tick label of a value axis needs for Qt Charts to draw
// it: Qt Charts gives every label its share of the axis's height less its
// padding of 4 pixels above and below, and cuts the label to "..." where its
// text item (with a document margin of half a pixel) is taller than that.
double tickLabelRoom(const QFont &font)
{
    // Measured once per font: a text item and its document cost more than
    // the rest of a chart's build.
    static QHash<QString, double> rooms;
    const QString key = font.key();
    if (const auto found = rooms.constFind(key); found != rooms.cend())
        return *found;
    QGraphicsTextItem measure;
    measure.document()->setDocumentMargin(0.5);
    measure.setFont(font);
    measure.setHtml(u"0"_s);
    const double room = measure.boundingRect().height() + 2 * 4;
    rooms.insert(key, room);
    return room;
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

// The shortest runs of trailing path parts (parts split at "\") that no
// other of the distinct `labels` ends with, one per label: 一车间 for
// 总公司\生产部\一车间 beside 总公司\生产部\二车间, 生产部\一车间 beside
// 总公司\销售部\一车间. A label without a distinct tail keeps itself.
QHash<QString, QString> distinctTails(const QStringList &labels)
{
    // How many labels end with each tail (a label's tails counted once).
    QHash<QString, int> endings;
    for (const QString &label : labels) {
        const QStringList parts = label.split(QLatin1Char('\\'));
        for (qsizetype k = 1; k <= parts.size(); ++k)
            ++endings[parts.mid(parts.size() - k).join(QLatin1Char('\\'))];
    }
    QHash<QString, QString> out;
    for (const QString &label : labels) {
        const QStringList parts = label.split(QLatin1Char('\\'));
        QString tail = label;
        for (qsizetype k = 1; k < parts.size(); ++k) {
            const QString candidate = parts.mid(parts.size() - k).join(QLatin1Char('\\'));
            if (endings.value(candidate) == 1) {
                tail = candidate;
                break;
            }
        }
        out.insert(label, tail);
    }
    return out;
}

// A path part as a shortened label shows it: `lead` and `trail` stand
// whole, `core` is shortened in its middle where the room is short.
struct PartText {
    QString lead;
    QString core;
    QString trail;
};

// `parts` joined by "\" in `room` pixels: the cores of short parts keep
// their width, the others share the rest equally. Empty where a core that
// holds something would show nothing but the ellipsis.
QString elidedParts(const QList<PartText> &parts, double room, const QFontMetricsF &metrics)
{
    double left = room - metrics.horizontalAdvance(QLatin1Char('\\')) * double(parts.size() - 1);
    QList<double> widths;
    for (const PartText &part : parts) {
        left -= metrics.horizontalAdvance(part.lead) + metrics.horizontalAdvance(part.trail);
        widths.append(metrics.horizontalAdvance(part.core));
    }
    QList<qsizetype> narrowFirst(parts.size());
    std::iota(narrowFirst.begin(), narrowFirst.end(), 0);
    std::stable_sort(narrowFirst.begin(), narrowFirst.end(),
                     [&](qsizetype a, qsizetype b) { return widths.at(a) < widths.at(b); });
    QList<double> share(parts.size(), 0);
    qsizetype remaining = parts.size();
    for (qsizetype i : narrowFirst) {
        share[i] = std::min(widths.at(i), std::max(0.0, left / double(remaining)));
        left -= share[i];
        --remaining;
    }
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const PartText &part = parts.at(i);
        const QString core = metrics.elidedText(part.core, Qt::ElideMiddle, share.at(i) + 0.01);
        if (!part.core.isEmpty() && (core.isEmpty() || core == u"…"_s))
            return {};
        out.append(part.lead + core + part.trail);
    }
    return out.join(QLatin1Char('\\'));
}

// The start and the end that the parts at each depth of the distinct
// `labels` share: 华东区域市场营销与品牌推广中心 of 华东区域市场营销与品牌推广中心1
// .. 华东区域市场营销与品牌推广中心15, 组 of 渠道拓展与大客户管理二组 and
// 品牌传播与市场活动支持一组. Nothing at a depth where the parts do not differ.
QList<std::pair<QString, QString>> sharedAffixes(const QStringList &labels)
{
    QList<QStringList> byDepth;
    for (const QString &label : labels) {
        const QStringList parts = label.split(QLatin1Char('\\'));
        for (qsizetype d = 0; d < parts.size(); ++d) {
            if (byDepth.size() <= d)
                byDepth.append(QStringList());
            byDepth[d].append(parts.at(d));
        }
    }
    QList<std::pair<QString, QString>> out;
    for (QStringList parts : byDepth) {
        parts.removeDuplicates();
        if (parts.size() < 2) {
            out.append(std::pair<QString, QString>());
            continue;
        }
        qsizetype shortest = parts.first().size();
        for (const QString &p : parts)
            shortest = std::min(shortest, p.size());
        qsizetype lead = 0;
        while (lead < shortest && std::all_of(parts.cbegin(), parts.cend(), [&](const QString &p) { return p.at(lead) == parts.first().at(lead); }))
            ++lead;
        qsizetype trail = 0;
        while (trail < shortest - lead && std::all_of(parts.cbegin(), parts.cend(), [&](const QString &p) {
                   return p.at(p.size() - 1 - trail) == parts.first().at(parts.first().size() - 1 - trail);
               }))
            ++trail;
        out.append({parts.first().left(lead), parts.first().right(trail)});
    }
    return out;
}

// The parts of `tail` (the end of `label`) with what the parts at their
// depth share cut to its first and last character: 华…11 for
// 华东区域市场营销与品牌推广中心11, so that the ellipsis never takes the
// characters where they differ.
QList<PartText> trimmedParts(const QString &label, const QString &tail,
                             const QList<std::pair<QString, QString>> &affixes)
{
    const QStringList parts = tail.split(QLatin1Char('\\'));
    const qsizetype first = label.count(QLatin1Char('\\')) + 1 - parts.size();
    QList<PartText> out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const auto [lead, trail] = affixes.value(first + i);
        const QString shownLead = lead.size() <= 2 ? lead : lead.left(1) + u"…"_s;
        const QString shownTrail = trail.size() <= 2 ? trail : u"…"_s + trail.right(1);
        out.append({shownLead, part.mid(lead.size(), part.size() - lead.size() - trail.size()), shownTrail});
    }
    return out;
}

// The texts of `labels` in `room` pixels each, such that labels that differ
// read differently: a label whole where it fits, else the shortest tail of
// its path that no other label shares, else that tail shortened inside each
// part, keeping each part's start and end or, where that does not tell the
// labels apart, what differs between the parts at each depth. Equal labels
// read alike. Empty when no such texts fit.
QStringList distinctTexts(const QStringList &labels, double room, const QFontMetricsF &metrics)
{
    QStringList distinct = labels;
    distinct.removeDuplicates();
    QHash<QString, QString> tails;
    QList<std::pair<QString, QString>> affixes;
    QHash<QString, QString> texts;
    for (const bool trimmed : {false, true}) {
        texts.clear();
        QSet<QString> used;
        bool apart = true;
        for (const QString &label : std::as_const(distinct)) {
            QString text = label;
            if (metrics.horizontalAdvance(label) > room) {
                if (tails.isEmpty())
                    tails = distinctTails(distinct);
                text = tails.value(label);
                if (metrics.horizontalAdvance(text) > room) {
                    QList<PartText> parts;
                    if (trimmed) {
                        parts = trimmedParts(label, text, affixes);
                    } else {
                        for (const QString &part : text.split(QLatin1Char('\\')))
                            parts.append({{}, part, {}});
                    }
                    text = elidedParts(parts, room, metrics);
                }
            }
            if (text.isEmpty() || metrics.horizontalAdvance(text) > room + 0.5 || used.contains(text)) {
                apart = false;
                break;
            }
            used.insert(text);
            texts.insert(label, text);
        }
        if (apart) {
            QStringList out;
            out.reserve(labels.size());
            for (const QString &label : labels)
                out.append(texts.value(label));
            return out;
        }
        if (tails.isEmpty())
            return {};
        affixes = sharedAffixes(distinct);
    }
    return {};
}

// The numbers 1 .. n, the categories' keys where their names do not fit.
QStringList numbersTo(qsizetype n)
{
    QStringList out;
    for (qsizetype i = 1; i <= n; ++i)
        out.append(QString::number(i));
    return out;
}

double widestOf(const QStringList &texts, const QFontMetricsF &metrics)
{
    double widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// Black or white, whichever reads on `background`.
QColor textColorOn(const QColor &background)
{
    return qGray(background.rgb()) > 110 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

// What a chart draws as text and around its series, laid out in one pass by
// one item, so that no text it draws overlaps another or the value axis's
// labels:
// - the category of each point under the plot area (kept by position, so
//   repeated labels each keep their place): whole where it fits, else
//   shortened so that different labels still read differently, on end
//   where side by side they cannot, every second (third ...) one where even
//   on end they would touch, and numbered where no shortening tells them
//   apart;
// - the value of each bar, centred over it (under a negative one), or inside
//   its end, or turned on end, or left out where none of these is free;
// - a pie's values around it and its legend in columns beside it, the names
//   shortened or numbered as the category labels are;
// - the segments of a line each in its own colour, and the line at 0 when a
//   value is negative.
// What is shortened, numbered or left out reads whole in the tooltip, the
// key beside the chart names numbered or left-out categories (keyed()), and
// the printed chart adds a key (drawnWhole() tells whether it needs one).
// Qt Charts would lay out a rich text item per category label and per bar,
// which costs far more than the bars themselves, lets labels run into each
// other, and draws a line series in one colour only.
class ChartOverlay : public QGraphicsItem {
public:
    enum class Shape { Bars, Line, Pie };

    struct ValueLabel {
        double x = 0; // in categories: 0 is the middle of the first
        double value = 0;
        QString text;
        QColor color; // the bar's, for a label drawn inside it
    };

    // A line through `points` (at 0, 1, 2 ...); segment i leads to point i + 1.
    struct Line {
        QList<double> points;
        QList<QColor> segments;
    };

    // A text as drawn: what it reads, the box it is drawn in (chart
    // coordinates), whether it stands on end, its colour, and the category,
    // value label or slice it belongs to.
    struct Painted {
        QString text;
        QRectF box;
        bool upright = false;
        int index = -1;
        QColor color = Qt::black;
    };

    struct Layout {
        QList<Painted> categories;
        QList<Painted> values;
        QList<Painted> legend;
        QList<QRectF> swatches; // the legend's colour squares, by legend entry
        QPointF centre;         // the pie
        double radius = 0;
        // The space under the plot the category labels take.
        double labelsHeight = 0;
        // Every text was drawn as it is, in full.
        bool whole = true;
        // The categories are numbered, or some are left out (or the pie has
        // no legend): the key beside the chart names them.
        bool keyed = false;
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

    void set(Shape shape, QAbstractSeries *series, QStringList categories, QList<ValueLabel> values, Line line,
             bool zeroLine, QStringList tips, QList<QColor> colors)
    {
        prepareGeometryChange();
        m_shape = shape;
        m_series = series;
        m_categories = std::move(categories);
        m_values = std::move(values);
        m_line = std::move(line);
        m_zeroLine = zeroLine;
        m_tips = std::move(tips);
        m_colors = std::move(colors);
        m_cached = false;
        update();
    }
    const QStringList &categories() const { return m_categories; }
    const QList<ValueLabel> &values() const { return m_values; }
    const Line &line() const { return m_line; }
    bool zeroLine() const { return m_zeroLine; }

    // The layout at the chart's current size, made once per size.
    const Layout &layout() const
    {
        const QRectF plot = m_chart->plotArea();
        const QSizeF size = m_chart->size();
        const QFont font = m_chart->font();
        if (!m_cached || plot != m_cachePlot || size != m_cacheSize || font != m_cacheFont) {
            m_layout = compute();
            m_cached = true;
            m_cachePlot = plot;
            m_cacheSize = size;
            m_cacheFont = font;
        }
        return m_layout;
    }

    // The whole category label, legend entry or point with its value at `at`
    // (chart coordinates); empty where none is.
    QString labelAt(const QPointF &at) const
    {
        const Layout &l = layout();
        for (const Painted &p : l.categories)
            if (p.box.contains(at))
                return m_categories.value(p.index);
        return {};
    }
    QString tipAt(const QPointF &at) const
    {
        const Layout &l = layout();
        if (const QString label = labelAt(at); !label.isEmpty())
            return label;
        for (qsizetype i = 0; i < l.legend.size(); ++i)
            if (l.legend.at(i).box.contains(at) || l.swatches.value(i).contains(at))
                return m_tips.value(l.legend.at(i).index);
        if (m_shape == Shape::Pie) {
            const QPointF d = at - l.centre;
            if (std::hypot(d.x(), d.y()) > l.radius)
                return {};
            const int slice = sliceAt(std::fmod(qRadiansToDegrees(std::atan2(d.x(), -d.y())) + 360, 360));
            return m_tips.value(slice);
        }
        if (!m_series || !m_chart->plotArea().contains(at) || m_categories.isEmpty())
            return {};
        const auto i = static_cast<qsizetype>(std::lround(m_chart->mapToValue(at, m_series).x()));
        return i >= 0 && i < m_tips.size() ? m_tips.at(i) : QString();
    }

    QRectF boundingRect() const override { return m_chart->rect(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF plot = m_chart->plotArea();
        // A chart too small for its plot shows no texts.
        if (!m_series || plot.width() < 1 || plot.height() < 1)
            return;
        const Layout &l = layout();
        painter->setFont(m_chart->font());
        if (m_shape == Shape::Bars) {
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
        const QColor text = m_chart->palette().color(QPalette::Text);
        for (const Painted &p : l.categories)
            drawText(painter, p, text);
        for (const Painted &p : l.values)
            drawText(painter, p, p.color);
        painter->setPen(Qt::NoPen);
        for (qsizetype i = 0; i < l.swatches.size() && i < l.legend.size(); ++i) {
            painter->setBrush(m_colors.value(l.legend.at(i).index));
            painter->drawRect(l.swatches.at(i));
        }
        for (const Painted &p : l.legend)
            drawText(painter, p, text);
    }

private:
    static void drawText(QPainter *painter, const Painted &p, const QColor &color)
    {
        painter->setPen(color);
        if (!p.upright) {
            painter->drawText(p.box, Qt::AlignCenter, p.text);
            return;
        }
        // Turned a quarter to the left: the text reads upwards and ends at
        // the top of its box.
        painter->save();
        painter->translate(p.box.center());
        painter->rotate(-90);
        painter->drawText(QRectF(-p.box.height() / 2, -p.box.width() / 2, p.box.height(), p.box.width()),
                          Qt::AlignCenter, p.text);
        painter->restore();
    }

    // The width of a category at the chart's current size.
    double categoryWidth() const
    {
        const QRectF plot = m_chart->plotArea();
        return m_categories.size() < 2 ? plot.width()
                                       : m_chart->mapToPosition(QPointF(1, 0), m_series).x()
                                             - m_chart->mapToPosition(QPointF(0, 0), m_series).x();
    }

    // The slice whose angles (degrees clockwise from 12 o'clock) hold `angle`.
    int sliceAt(double angle) const
    {
        const auto *pie = qobject_cast<const QPieSeries *>(m_series);
        if (!pie)
            return -1;
        const auto slices = pie->slices();
        for (int i = 0; i < slices.size(); ++i)
            if (angle >= slices.at(i)->startAngle() && angle < slices.at(i)->startAngle() + slices.at(i)->angleSpan())
                return i;
        return -1;
    }

    Layout compute() const
    {
        Layout out;
        const QRectF plot = m_chart->plotArea();
        if (!m_series || m_categories.isEmpty() || plot.width() < 1 || plot.height() < 1)
            return out;
        const QFontMetricsF metrics(m_chart->font());
        if (m_shape == Shape::Pie) {
            layoutPie(out, plot, metrics);
            return out;
        }
        layoutCategories(out, plot, metrics);
        if (m_shape == Shape::Bars)
            layoutValues(out, plot, metrics);
        return out;
    }

    // Side by side where each label (or its shortened text) fits its
    // category's width with a digit's width to spare; else on end, each
    // ending at the axis, as many as stand apart; numbered where no text of
    // the room tells the labels apart.
    void layoutCategories(Layout &out, const QRectF &plot, const QFontMetricsF &metrics) const
    {
        const double h = metrics.height();
        const double gap = metrics.horizontalAdvance(QLatin1Char('0'));
        const double width = categoryWidth();
        // Clear of the lowest label of the value axis, centred on the plot's bottom.
        const double top = plot.bottom() + std::max(4.0, h / 2 + 1);
        QStringList texts = distinctTexts(m_categories, width - gap, metrics);
        bool upright = texts.isEmpty();
        if (upright) {
            const double room = std::max(h, std::min(kUprightRoom * h, kUprightShare * m_chart->size().height()));
            texts = distinctTexts(m_categories, room, metrics);
            if (texts.isEmpty()) {
                texts = numbersTo(m_categories.size());
                upright = widestOf(texts, metrics) > width - gap;
                out.keyed = true;
            }
        }
        // On end, a label is a line high: labels that would come within a
        // few pixels of each other leave out the ones between.
        const int step = upright ? std::max(1, int(std::ceil((h + 4) / std::max(width, 1.0)))) : 1;
        double tallest = h;
        for (int i = 0; i < m_categories.size(); i += step) {
            const QString &text = texts.at(i);
            const double x = m_chart->mapToPosition(QPointF(i, 0), m_series).x();
            const double w = metrics.horizontalAdvance(text) + 2;
            if (upright) {
                out.categories.append({text, QRectF(x - h / 2, top, h, w), true, i});
                tallest = std::max(tallest, w);
                continue;
            }
            // The first and last labels of a line stay inside the chart.
            const double left = std::clamp(x - w / 2, 0.0, std::max(0.0, m_chart->size().width() - w));
            out.categories.append({text, QRectF(left, top, w, h), false, i});
        }
        out.labelsHeight = top - plot.bottom() + tallest;
        if (step > 1)
            out.keyed = true;
        if (step > 1 || texts != m_categories)
            out.whole = false;
    }

    // Each bar's value centred over its end, else inside its end, else on
    // end over or inside it, wherever that lies in the plot and a digit's
    // width clear of every text placed before; else left out.
    void layoutValues(Layout &out, const QRectF &plot, const QFontMetricsF &metrics) const
    {
        const double h = metrics.height();
        const double gap = metrics.horizontalAdvance(QLatin1Char('0'));
        QList<QRectF> taken;
        for (const Painted &p : std::as_const(out.categories))
            taken.append(p.box);
        QList<qsizetype> order(m_values.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return m_values.at(a).x < m_values.at(b).x; });
        const QRectF room = plot.adjusted(-0.5, -0.5, 0.5, 0.5);
        // A label lies on no other bar than its own: over another it could
        // read as that bar's.
        const auto *series = qobject_cast<const QAbstractBarSeries *>(m_series);
        const double across = !series ? 0.0
                              : qobject_cast<const QStackedBarSeries *>(series)
                                  ? series->barWidth()
                                  : series->barWidth() / std::max<qsizetype>(1, series->count());
        QList<QRectF> bars;
        for (const ValueLabel &v : m_values)
            bars.append(QRectF(m_chart->mapToPosition(QPointF(v.x - across / 2, std::max(v.value, 0.0)), m_series),
                               m_chart->mapToPosition(QPointF(v.x + across / 2, std::min(v.value, 0.0)), m_series))
                            .normalized());
        for (qsizetype i : order) {
            const ValueLabel &v = m_values.at(i);
            const QPointF end = m_chart->mapToPosition(QPointF(v.x, v.value), m_series);
            const QPointF base = m_chart->mapToPosition(QPointF(v.x, 0), m_series);
            const double length = std::abs(end.y() - base.y());
            const double w = metrics.horizontalAdvance(v.text) + 2;
            const bool down = v.value < 0;
            struct Place {
                QRectF box;
                bool upright;
                bool inside;
            };
            const Place places[] = {
                {QRectF(end.x() - w / 2, down ? end.y() + 1 : end.y() - h - 1, w, h), false, false},
                {QRectF(end.x() - w / 2, down ? end.y() - h - 1 : end.y() + 1, w, h), false, true},
                {QRectF(end.x() - h / 2, down ? end.y() + 1 : end.y() - w - 1, h, w), true, false},
                {QRectF(end.x() - h / 2, down ? end.y() - w - 1 : end.y() + 1, h, w), true, true},
            };
            bool placed = false;
            for (const Place &place : places) {
                if (place.inside && length < place.box.height() + 2)
                    continue;
                if (!room.contains(place.box))
                    continue;
                bool onAnother = false;
                for (qsizetype j = 0; j < bars.size() && !onAnother; ++j)
                    onAnother = j != i && bars.at(j).intersects(place.box);
                if (onAnother)
                    continue;
                const QRectF clear = place.box.adjusted(-gap / 2, -1, gap / 2, 1);
                if (std::any_of(taken.cbegin(), taken.cend(), [&](const QRectF &t) { return t.intersects(clear); }))
                    continue;
                taken.append(clear);
                out.values.append({v.text, place.box, place.upright, int(i),
                                   place.inside ? textColorOn(v.color.lighter(130)) : QColor(Qt::black)});
                placed = true;
                break;
            }
            if (!placed)
                out.whole = false;
        }
    }

    // The legend in as many columns beside the pie as its entries need, the
    // pie in the rest with room around it for the values, each value just
    // outside the middle of its slice where it is free, the largest slices'
    // first.
    void layoutPie(Layout &out, const QRectF &plot, const QFontMetricsF &metrics) const
    {
        const double h = metrics.height();
        const double gap = metrics.horizontalAdvance(QLatin1Char('0'));
        const qsizetype n = m_categories.size();
        const double entry = h + 4;
        const double swatch = std::round(h * 0.7);
        const int rows = std::max(1, int(plot.height() / entry));
        const int columns = int((n + rows - 1) / rows);
        const int perColumn = int((n + columns - 1) / columns);
        const double textRoom = plot.width() * kLegendShare / columns - swatch - 3 - gap / 2;
        QStringList texts = distinctTexts(m_categories, textRoom, metrics);
        if (texts.isEmpty()) {
            texts = numbersTo(n);
            out.keyed = true;
        }
        const double widest = widestOf(texts, metrics);
        QRectF pieRoom = plot;
        if (widest <= textRoom) {
            const double column = swatch + 3 + widest + 2 + gap / 2;
            const double left = plot.right() - column * columns;
            const double top = plot.top() + (plot.height() - perColumn * entry) / 2;
            for (qsizetype i = 0; i < n; ++i) {
                const double x = left + column * double(i / perColumn);
                const double y = top + entry * double(i % perColumn);
                out.swatches.append(QRectF(x, y + (entry - swatch) / 2, swatch, swatch));
                out.legend.append({texts.at(i), QRectF(x + swatch + 3, y + 2, metrics.horizontalAdvance(texts.at(i)) + 2, h),
                                   false, int(i)});
            }
            pieRoom.setRight(left - gap);
            if (texts != m_categories)
                out.whole = false;
        } else {
            out.whole = false;
            out.keyed = true;
        }

        QStringList values;
        for (const ValueLabel &v : m_values)
            values.append(v.text);
        const double across = widestOf(values, metrics) + 6;
        out.radius = std::max(4.0, std::min(pieRoom.width() / 2 - across, pieRoom.height() / 2 - h - 6));
        out.centre = pieRoom.center();

        const auto *pie = qobject_cast<const QPieSeries *>(m_series);
        const auto slices = pie ? pie->slices() : QList<QPieSlice *>();
        QList<qsizetype> largestFirst(slices.size());
        std::iota(largestFirst.begin(), largestFirst.end(), 0);
        std::stable_sort(largestFirst.begin(), largestFirst.end(), [&](qsizetype a, qsizetype b) {
            return slices.at(a)->angleSpan() > slices.at(b)->angleSpan();
        });
        QList<QRectF> taken;
        for (const Painted &p : std::as_const(out.legend))
            taken.append(p.box);
        for (const QRectF &s : std::as_const(out.swatches))
            taken.append(s);
        for (qsizetype i : largestFirst) {
            if (i >= m_values.size())
                continue;
            const QString &text = m_values.at(i).text;
            const double angle = qDegreesToRadians(slices.at(i)->startAngle() + slices.at(i)->angleSpan() / 2);
            const QPointF dir(std::sin(angle), -std::cos(angle));
            const QPointF at = out.centre + dir * (out.radius + 4);
            const double w = metrics.horizontalAdvance(text) + 2;
            const double x = std::abs(dir.x()) < 0.3 ? at.x() - w / 2 : dir.x() > 0 ? at.x() : at.x() - w;
            const double y = std::abs(dir.y()) < 0.3 ? at.y() - h / 2 : dir.y() > 0 ? at.y() : at.y() - h;
            const QRectF box(x, y, w, h);
            const QRectF clear = box.adjusted(-gap / 2, -1, gap / 2, 1);
            const bool free = plot.contains(box) && outsideCircle(box, out.centre, out.radius + 1)
                              && std::none_of(taken.cbegin(), taken.cend(),
                                              [&](const QRectF &t) { return t.intersects(clear); });
            if (!free) {
                out.whole = false;
                continue;
            }
            taken.append(clear);
            out.values.append({text, box, false, int(i)});
        }
    }

    // No point of `box` lies within `radius` of `centre`.
    static bool outsideCircle(const QRectF &box, const QPointF &centre, double radius)
    {
        const double x = std::clamp(centre.x(), box.left(), box.right());
        const double y = std::clamp(centre.y(), box.top(), box.bottom());
        return std::hypot(x - centre.x(), y - centre.y()) >= radius;
    }

    QChart *m_chart;
    Shape m_shape = Shape::Bars;
    QAbstractSeries *m_series = nullptr;
    QStringList m_categories;
    QList<ValueLabel> m_values;
    Line m_line;
    bool m_zeroLine = false;
    // What the tooltip shows over each point: its whole name and value(s).
    QStringList m_tips;
    // The points' colours (the pie legend's squares).
    QList<QColor> m_colors;

    mutable Layout m_layout;
    mutable bool m_cached = false;
    mutable QRectF m_cachePlot;
    mutable QSizeF m_cacheSize;
    mutable QFont m_cacheFont;
};

QColor chartPaletteColor(int index)
{
    // The fifteen colours of old first, then as many more as points ask
    // for, each the candidate farthest from every colour before it (hues a
    // golden angle apart at three saturations and three brightnesses), so
    // that no two points of one chart share a colour.
    static QList<QColor> palette = {
        QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(255, 255, 0), QColor(0, 0, 255),   QColor(255, 0, 255),
        QColor(0, 255, 255), QColor(128, 0, 0),   QColor(0, 255, 0),   QColor(128, 128, 0), QColor(0, 0, 128),
        QColor(128, 0, 128), QColor(0, 128, 128), QColor(255, 128, 0), QColor(128, 128, 128), QColor(192, 128, 255),
    };
    static int candidate = 0;
    index = std::max(index, 0);
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
    };
    const auto candidateColor = [](int k) {
        static const int saturations[] = {255, 150, 90};
        static const int values[] = {235, 160, 100};
        return QColor::fromHsv(int(std::fmod(k * 137.50776, 360.0)), saturations[k % 3], values[(k / 3) % 3]);
    };
    while (palette.size() <= index) {
        // Past a few hundred colours the search costs more than it tells apart.
        const int tries = palette.size() < 400 ? 48 : 1;
        QColor best;
        double farthest = -1;
        for (int t = 0; t < tries; ++t) {
            const QColor c = candidateColor(candidate + t);
            double nearest = std::numeric_limits<double>::max();
            for (const QColor &used : std::as_const(palette))
                nearest = std::min(nearest, distance(c, used));
            if (nearest > farthest) {
                farthest = nearest;
                best = c;
            }
        }
        candidate += tries;
        while (palette.contains(best))
            best.setBlue((best.blue() + 1) % 256);
        palette.append(best);
    }
    return palette.at(index);
}

StatChart::StatChart(Kind kind, const QString &title, QWidget *parent)
    : QChartView(parent)
    , m_kind(kind)
{
    // Bars are upright rectangles: smoothing their edges costs and shows nothing.
    setRenderHint(QPainter::Antialiasing, kind == Kind::Pie || kind == Kind::Line);
    chart()->setTitle(title);
    chart()->setAnimationOptions(QChart::NoAnimation);
    // A plain white rectangle: the theme's rounded corners and gradient
    // are a path and a colour per pixel over the whole chart, painted
    // again with every new value.
    chart()->setBackgroundRoundness(0);
    chart()->setBackgroundBrush(Qt::white);
    // The overlay draws the pie's legend: Qt Charts' own runs its names into
    // nothing once there are more than a few.
    chart()->legend()->setVisible(false);
    connect(chart(), &QChart::plotAreaChanged, this, [this] {
        fitValueAxis();
        fitPie();
        // Once the layout has settled: whether the key shows follows it.
        QMetaObject::invokeMethod(this, &StatChart::placeKey, Qt::QueuedConnection);
    });
    m_key = new QTreeWidget(this);
    m_key->setObjectName(u"chartKey"_s);
    m_key->setRootIsDecorated(false);
    m_key->setUniformRowHeights(true);
    m_key->setSelectionMode(QAbstractItemView::NoSelection);
    m_key->setFocusPolicy(Qt::NoFocus);
    m_key->setTextElideMode(Qt::ElideRight);
    m_key->hide();
    rebuild();
}

void StatChart::setValueFormat(const QString &format)
{
    if (format == m_valueFormat)
        return;
    m_valueFormat = format;
    rebuild();
}

QString StatChart::valueText(double value) const
{
    // Plain: 3, 2.5, -1, a sum's binary noise past 12 digits dropped.
    if (m_valueFormat.isEmpty())
        return QString::number(value, 'g', 12);
    return formatFloat(m_valueFormat, value);
}

bool StatChart::keyed() const
{
    ensureBuilt();
    return m_overlay && m_overlay->layout().keyed;
}

void StatChart::fillKey()
{
    // The rows are written when the key shows: most charts name their
    // points on the axis and never show it.
    m_keyFilled = false;
    if (m_key->isVisible())
        placeKey();
}

void StatChart::fillKeyRows()
{
    m_keyFilled = true;
    const bool pair = seriesCount() == 2;
    const QList<ChartPoint> &first = m_points[0];
    const QList<ChartPoint> &second = m_points[1];
    m_key->clear();
    QStringList titles{u"序号"_s, u"项目"_s};
    titles << (pair ? QStringList{u"男"_s, u"女"_s} : QStringList{u"数值"_s});
    m_key->setHeaderLabels(titles);
    const qsizetype count = std::max(first.size(), second.size());
    const int swatch = fontMetrics().height() - 4;
    QList<QTreeWidgetItem *> items;
    for (qsizetype i = 0; i < count; ++i) {
        const ChartPoint &named = i < first.size() ? first.at(i) : second.at(i);
        auto *item = new QTreeWidgetItem;
        item->setText(0, QString::number(i + 1));
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        if (!pair) {
            QPixmap colour(swatch, swatch);
            colour.fill(named.color);
            item->setIcon(0, QIcon(colour));
        }
        item->setText(1, named.label);
        item->setData(1, Qt::UserRole, named.label);
        item->setToolTip(1, named.label);
        for (int s = 0; s < (pair ? 2 : 1); ++s) {
            const QList<ChartPoint> &points = s == 0 ? first : second;
            if (i < points.size()) {
                item->setText(2 + s, valueText(points.at(i).value));
                item->setTextAlignment(2 + s, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        items.append(item);
    }
    m_key->addTopLevelItems(items);
    // The numbers and values whole (placeKey); the names take the rest.
    m_key->header()->setStretchLastSection(false);
}

void StatChart::placeKey()
{
    if (m_placingKey)
        return;
    const QScopedValueRollback placing(m_placingKey, true);
    const bool want = isVisible() && keyed();
    const int frame = frameWidth();
    int keyWidth = 0;
    if (want) {
        if (!m_keyFilled)
            fillKeyRows();
        // The number and value columns as wide as their texts, the names as
        // far as the key's share (at most two fifths of the view) lets them.
        const int chrome = 2 * m_key->frameWidth() + m_key->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
        const int padding = 12;
        const QFontMetricsF metrics(m_key->font());
        QStringList names;
        for (int i = 0; i < m_key->topLevelItemCount(); ++i)
            names.append(m_key->topLevelItem(i)->data(1, Qt::UserRole).toString());
        int others = 0;
        for (int c = 0; c < m_key->columnCount(); ++c) {
            if (c == 1)
                continue;
            m_key->resizeColumnToContents(c);
            others += m_key->columnWidth(c);
        }
        const int namesWidth = int(std::ceil(widestOf(names, metrics))) + padding;
        keyWidth = std::clamp(chrome + others + namesWidth, std::min(160, width() / 3), std::max(width() * 2 / 5, 1));
        int nameColumn = std::max(40, keyWidth - others - chrome);
        // Names that do not fit read differently all the same: the distinct
        // end of each path, shortened inside its parts as the axis does, the
        // key widened as far as that needs, up to three fifths of the view
        // while the chart keeps kChartLeast pixels; else the names as they
        // are, cut with "…". The tooltip has each whole.
        QStringList texts = distinctTexts(names, nameColumn - padding, metrics);
        if (texts.size() != names.size()) {
            int low = nameColumn;
            int high = std::max(nameColumn, std::min(width() * 3 / 5, width() - kChartLeast) - others - chrome);
            QStringList found;
            while (low < high) {
                const int middle = (low + high) / 2;
                const QStringList tried = distinctTexts(names, middle - padding, metrics);
                if (tried.size() == names.size()) {
                    high = middle;
                    found = tried;
                } else {
                    low = middle + 1;
                }
            }
            if (found.isEmpty())
                found = distinctTexts(names, high - padding, metrics);
            if (found.size() == names.size()) {
                texts = found;
                keyWidth += high - nameColumn;
                nameColumn = high;
            } else {
                texts = names;
            }
        }
        m_key->setColumnWidth(1, nameColumn);
        for (int i = 0; i < m_key->topLevelItemCount(); ++i)
            m_key->topLevelItem(i)->setText(1, texts.at(i));
        m_key->setGeometry(width() - frame - keyWidth, frame, keyWidth, height() - 2 * frame);
    }
    if (viewportMargins().right() != keyWidth) {
        setViewportMargins(0, 0, keyWidth, 0);
        fitChartToViewport();
    }
    m_key->setVisible(want);
}

void StatChart::fitChartToViewport()
{
    dropCategoryRoom();
    chart()->resize(QSizeF(viewport()->size()));
    setSceneRect(chart()->geometry());
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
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
        for (const ChartOverlay::Painted &label : m_overlay->layout().categories)
            texts.append(label.text);
    return texts;
}

bool StatChart::drawnWhole() const
{
    ensureBuilt();
    return !m_overlay || m_overlay->layout().whole;
}

QString StatChart::axisLabelAt(const QPoint &pos) const
{
    ensureBuilt();
    return m_overlay ? m_overlay->labelAt(chart()->mapFromScene(mapToScene(pos))) : QString();
}

QString StatChart::tipAt(const QPoint &pos) const
{
    ensureBuilt();
    return m_overlay ? m_overlay->tipAt(chart()->mapFromScene(mapToScene(pos))) : QString();
}

bool StatChart::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = tipAt(help->pos());
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, viewport());
            return true;
        }
        QToolTip::hideText();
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
    const int steps = axisStepsFitting(plot.height(), tickLabelRoom(m_values->labelsFont()));
    if (steps == m_maxSteps)
        return;
    m_maxSteps = steps;
    if (!m_dirty)
        applyScale(valueScale());
}

void StatChart::applyScale(const AxisScale &scale)
{
    // Only what changes: the axis lays the chart out again on any setting,
    // the same as before or not.
    if (m_values->min() != scale.min || m_values->max() != scale.max)
        m_values->setRange(scale.min, scale.max);
    if (m_values->tickType() != QValueAxis::TicksFixed)
        m_values->setTickType(QValueAxis::TicksFixed);
    if (const int ticks = static_cast<int>(scale.ticks().size()); m_values->tickCount() != ticks)
        m_values->setTickCount(ticks);
    if (const QString format = scale.labelFormat(); m_values->labelFormat() != format)
        m_values->setLabelFormat(format);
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
    QMetaObject::invokeMethod(this, &StatChart::placeKey, Qt::QueuedConnection);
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
    // Qt posts the new chart's layout, which would then come after the next
    // paint and have the chart painted a second time: lay it out now (a pass
    // may move the plot and ask for another).
    for (int pass = 0; pass < 3; ++pass) {
        QGraphicsLayout *layout = chart()->layout();
        if (!layout || layout->isActivated())
            break;
        layout->activate();
    }
}

void StatChart::buildSeries()
{
    m_dirty = false;
    QChart *c = chart();
    QAbstractSeries *refilled = refilledSeries();
    if (!refilled)
        c->removeAllSeries();

    const QList<ChartPoint> &points = m_points[0];
    if (!m_overlay)
        m_overlay = new ChartOverlay(c);
    if (m_kind == Kind::Pie) {
        // The overlay writes the values around the pie and its legend beside it.
        auto *pie = new QPieSeries;
        QStringList names;
        QStringList tips;
        QList<QColor> colors;
        QList<ChartOverlay::ValueLabel> labels;
        for (int i = 0; i < points.size(); ++i) {
            const ChartPoint &p = points.at(i);
            QPieSlice *slice = pie->append(p.label, p.value);
            slice->setColor(p.color);
            slice->setLabelVisible(false);
            names.append(p.label);
            tips.append(p.label + u"："_s + valueText(p.value));
            colors.append(p.color);
            labels.append({double(i), p.value, valueText(p.value), p.color});
        }
        c->addSeries(pie);
        m_overlay->set(ChartOverlay::Shape::Pie, pie, names, labels, {}, false, tips, colors);
        fitPie();
        fillKey();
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
        for (int i = 0; i < points.size(); ++i) {
            drawn.points.append(points.at(i).value);
            if (i > 0)
                drawn.segments.append(points.at(i).color);
        }
        series = refilled;
        if (!series) {
            auto *line = new QLineSeries;
            line->setPointsVisible(false);
            line->setPen(Qt::NoPen);
            for (int i = 0; i < points.size(); ++i)
                line->append(i, points.at(i).value);
            c->addSeries(line);
            series = line;
        }
    } else if (m_kind == Kind::TwoBar) {
        auto *bars = static_cast<QBarSeries *>(refilled);
        if (!bars) {
            bars = new QBarSeries;
            for (int s = 0; s < 2; ++s) {
                auto *set = new QBarSet(s == 0 ? u"男"_s : u"女"_s);
                for (const ChartPoint &p : m_points[s])
                    set->append(p.value);
                set->setBrush(gradientBrush(s == 0 ? QColor(Qt::red) : QColor(Qt::green)));
                bars->append(set);
            }
            c->addSeries(bars);
        }
        series = bars;
        // Two bars share a category: each takes half of the series' width.
        const double half = bars->barWidth() / 2;
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < m_points[s].size(); ++i)
                labels.append({i - half / 2 + s * half, m_points[s].at(i).value, valueText(m_points[s].at(i).value),
                               s == 0 ? QColor(Qt::red) : QColor(Qt::green)});
    } else {
        // One set per point, holding its value at its own category only:
        // each bar takes its own colour.
        auto *bars = static_cast<QStackedBarSeries *>(refilled);
        if (!bars)
            bars = new QStackedBarSeries;
        for (int i = 0; i < points.size(); ++i) {
            if (!refilled) {
                auto *set = new QBarSet(points.at(i).label);
                for (int j = 0; j < points.size(); ++j)
                    set->append(j == i ? points.at(i).value : 0.0);
                set->setBrush(gradientBrush(points.at(i).color));
                bars->append(set);
            }
            labels.append({double(i), points.at(i).value, valueText(points.at(i).value), points.at(i).color});
        }
        if (!refilled)
            c->addSeries(bars);
        series = bars;
    }
    if (!refilled) {
        series->attachAxis(m_positions);
        series->attachAxis(m_values);
    }
    // The tooltip over a point names it whole with its value (both, for the two-series bars).
    QStringList tips;
    for (int i = 0; i < n; ++i) {
        if (m_kind == Kind::TwoBar) {
            auto value = [&](int s) {
                return i < m_points[s].size() ? valueText(m_points[s].at(i).value) : QString();
            };
            tips.append(categories.at(i) + u"\n男："_s + value(0) + u"　女："_s + value(1));
        } else {
            tips.append(categories.at(i) + u"："_s + valueText(points.at(i).value));
        }
    }
    m_overlay->set(m_kind == Kind::Line ? ChartOverlay::Shape::Line : ChartOverlay::Shape::Bars, series, categories,
                   labels, drawn, scale.min < 0, tips, {});
    fitCategoryLabels();
    fillKey();
}

QAbstractSeries *StatChart::refilledSeries()
{
    const QList<QAbstractSeries *> shown = chart()->series();
    if (m_kind == Kind::Pie || shown.size() != 1)
        return nullptr;
    QAbstractSeries *series = shown.first();
    const QList<ChartPoint> &points = m_points[0];
    const qsizetype n = points.size();
    switch (m_kind) {
    case Kind::Line: {
        auto *line = qobject_cast<QLineSeries *>(series);
        if (!line || line->count() != n)
            return nullptr;
        QList<QPointF> xy;
        xy.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            xy.append({double(i), points.at(i).value});
        line->replace(xy);
        return line;
    }
    case Kind::TwoBar: {
        auto *bars = qobject_cast<QBarSeries *>(series);
        if (!bars || bars->count() != 2)
            return nullptr;
        const QList<QBarSet *> sets = bars->barSets();
        for (int s = 0; s < 2; ++s)
            if (sets.at(s)->count() != m_points[s].size())
                return nullptr;
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < m_points[s].size(); ++i)
                if (sets.at(s)->at(i) != m_points[s].at(i).value)
                    sets.at(s)->replace(i, m_points[s].at(i).value);
        return bars;
    }
    default: {
        // One set per point, its colour by its place (append).
        auto *bars = qobject_cast<QStackedBarSeries *>(series);
        if (!bars || bars->count() != n)
            return nullptr;
        const QList<QBarSet *> sets = bars->barSets();
        for (QBarSet *set : sets)
            if (set->count() != n)
                return nullptr;
        for (qsizetype i = 0; i < n; ++i) {
            sets.at(i)->setLabel(points.at(i).label);
            if (sets.at(i)->at(i) != points.at(i).value)
                sets.at(i)->replace(i, points.at(i).value);
        }
        return bars;
    }
    }
}

void StatChart::resizeEvent(QResizeEvent *event)
{
    dropCategoryRoom();
    QChartView::resizeEvent(event);
    // Qt Charts gives the chart the whole view: the key keeps its side.
    if (viewportMargins().right() > 0)
        fitChartToViewport();
    QMetaObject::invokeMethod(this, &StatChart::placeKey, Qt::QueuedConnection);
}

void StatChart::layOutAt(const QSizeF &size)
{
    dropCategoryRoom();
    chart()->resize(size);
    // The room under the plot follows the new size in a second layout
    // pass, which Qt posts: run it now.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void StatChart::dropCategoryRoom()
{
    // The room the labels took at the old size would keep the chart from
    // shrinking below it (Qt Charts gives the chart a minimum size of its
    // margins); the labels take their room again once it is laid out.
    if (!m_positions)
        return;
    QMargins margins = chart()->margins();
    if (margins.bottom() == m_baseBottomMargin)
        return;
    margins.setBottom(m_baseBottomMargin);
    chart()->setMargins(margins);
}

void StatChart::fitPie()
{
    auto *pie = m_kind == Kind::Pie && m_overlay ? qobject_cast<QPieSeries *>(chart()->series().value(0)) : nullptr;
    const QRectF plot = chart()->plotArea();
    if (!pie || plot.width() < 1 || plot.height() < 1)
        return;
    // Qt Charts centres the pie at these shares of the plot and gives it
    // this share of the plot's shorter side: the overlay's layout leaves
    // room for the legend and the values.
    const ChartOverlay::Layout &layout = m_overlay->layout();
    pie->setPieSize(std::clamp(layout.radius / (std::min(plot.width(), plot.height()) / 2), 0.01, 1.0));
    pie->setHorizontalPosition(std::clamp((layout.centre.x() - plot.left()) / plot.width(), 0.0, 1.0));
    pie->setVerticalPosition(std::clamp((layout.centre.y() - plot.top()) / plot.height(), 0.0, 1.0));
}

void StatChart::fitCategoryLabels()
{
    if (!m_overlay || m_kind == Kind::Pie)
        return;
    // Room under the plot for the category labels, side by side or on end.
    QMargins margins = chart()->margins();
    const int bottom = m_baseBottomMargin + static_cast<int>(std::ceil(m_overlay->layout().labelsHeight)) + 6;
    if (margins.bottom() == bottom)
        return;
    margins.setBottom(bottom);
    chart()->setMargins(margins);
}
