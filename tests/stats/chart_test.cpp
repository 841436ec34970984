// The chart layer offscreen: a colour per bar with repeated labels kept by
// position, negative bars below the axis with a line at 0, the value axis at
// round steps, the two-series bars, the pie's value labels, the line without
// markers in a colour per point or one colour, and a chart printed as one
// page.
#include "chartlabels.h"
#include "support/paintcount.h"
#include "support/paintedcells.h"
#include "support/previewcapture.h"

#include "platform/chart/axisscale.h"
#include "platform/chart/chartprint.h"
#include "platform/chart/statchart.h"
#include "platform/report/reportrender.h"

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QFile>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QMap>
#include <QSet>
#include <QStackedBarSeries>
#include <QBarSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QValueAxis>
#include <QtMath>

#include <iterator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

template <class T>
T *onlySeries(StatChart &chart)
{
    const auto series = chart.builtChart()->series();
    EXPECT_EQ(series.size(), 1);
    return series.isEmpty() ? nullptr : qobject_cast<T *>(series.first());
}

TEST(StatChartLayer, BarsKeepRepeatedLabelsByPositionEachInItsColour)
{
    StatChart chart(StatChart::Kind::Bar, u"柱形图统计人数"_s);
    chart.addPoint(u"A"_s, 3);
    chart.addPoint(u"A"_s, 1);
    chart.addPoint(u"B"_s, 2);

    EXPECT_EQ(chart.axisLabels(), (QStringList{u"A"_s, u"A"_s, u"B"_s}));
    auto *bars = onlySeries<QStackedBarSeries>(chart);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 3);
    EXPECT_EQ(chart.valueLabels(), (QStringList{u"3"_s, u"1"_s, u"2"_s}));
    const QList<ChartPoint> points = chart.points();
    ASSERT_EQ(points.size(), 3);
    EXPECT_NE(points[0].color, points[1].color);
    EXPECT_NE(points[1].color, points[2].color);
    EXPECT_NE(points[0].color, points[2].color);
    for (int i = 0; i < 3; ++i) {
        QBarSet *set = bars->barSets().at(i);
        // Each set holds its point's value at its own category only, drawn in a gradient of its colour.
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(set->at(j), j == i ? points[i].value : 0.0);
        }
        ASSERT_NE(set->brush().gradient(), nullptr);
        EXPECT_EQ(set->brush().gradient()->stops().last().second, points[i].color);
    }
    EXPECT_EQ(points[0].label, u"A"_s);
    EXPECT_EQ(points[2].value, 2.0);
}

// New values for as many points move the bars of the series already shown
// (no new series, as a statistic run again has) and the chart is laid out
// before it paints: one paint shows them. Another number of points makes a
// new series.
TEST(StatChartLayer, NewValuesForAsManyPointsMoveTheBarsAndPaintOnce)
{
    using Values = QList<std::pair<QString, double>>;
    const struct {
        const char *what;
        StatChart::Kind kind;
    } cases[] = {{"bars", StatChart::Kind::Bar}, {"male and female bars", StatChart::Kind::TwoBar},
                 {"line", StatChart::Kind::Line}};
    for (const auto &kase : cases) {
        SCOPED_TRACE(kase.what);
        StatChart chart(kase.kind, u"柱形图统计人数"_s);
        chart.resize(500, 400);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        const auto show = [&](const Values &values) {
            chart.setPoints(values, 0);
            if (kase.kind == StatChart::Kind::TwoBar)
                chart.setPoints(values, 1);
        };
        show({{u"销售部"_s, 3}, {u"财务部"_s, 5}});
        settleEvents();
        const QAbstractSeries *first = chart.builtChart()->series().value(0);

        PaintCount paints(chart.viewport());
        show({{u"销售部"_s, 7}, {u"财务部"_s, 2}});
        settleEvents();
        EXPECT_EQ(chart.builtChart()->series().value(0), first);
        EXPECT_EQ(paints.count(), 1);
        const QStringList seven = kase.kind == StatChart::Kind::TwoBar ? QStringList{u"7"_s, u"2"_s, u"7"_s, u"2"_s}
                                                                        : QStringList{u"7"_s, u"2"_s};
        if (kase.kind != StatChart::Kind::Line) {
            EXPECT_EQ(chart.valueLabels(), seven);
        }
        EXPECT_EQ(chart.points().value(0).value, 7.0);
        if (auto *bars = qobject_cast<QBarSeries *>(chart.builtChart()->series().value(0))) {
            EXPECT_EQ(bars->barSets().at(0)->at(0), 7.0);
        }
        if (auto *bars = qobject_cast<QStackedBarSeries *>(chart.builtChart()->series().value(0))) {
            EXPECT_EQ(bars->barSets().at(0)->at(0), 7.0);
            EXPECT_EQ(bars->barSets().at(1)->at(1), 2.0);
        }
        if (auto *line = qobject_cast<QLineSeries *>(chart.builtChart()->series().value(0))) {
            EXPECT_EQ(line->at(1).y(), 2.0);
        }

        show({{u"销售部"_s, 1}, {u"财务部"_s, 2}, {u"生产部"_s, 4}});
        settleEvents();
        EXPECT_EQ(chart.axisLabels(), (QStringList{u"销售部"_s, u"财务部"_s, u"生产部"_s}));
        if (auto *bars = qobject_cast<QStackedBarSeries *>(chart.builtChart()->series().value(0))) {
            EXPECT_EQ(bars->count(), 3);
        }
        if (auto *bars = qobject_cast<QBarSeries *>(chart.builtChart()->series().value(0))) {
            EXPECT_EQ(bars->barSets().at(0)->count(), 3);
        }
        if (auto *line = qobject_cast<QLineSeries *>(chart.builtChart()->series().value(0))) {
            EXPECT_EQ(line->count(), 3);
        }
        QStringList drawn;
        for (const PaintedText &t : shownChartTexts(&chart).texts)
            drawn << t.text;
        for (const QString &name : {u"销售部"_s, u"财务部"_s, u"生产部"_s}) {
            EXPECT_TRUE(drawn.contains(name)) << name.toStdString();
        }
    }
}

TEST(StatChartLayer, NegativeBarLiesBelowTheAxis)
{
    StatChart chart(StatChart::Kind::Bar, u"柱形图统计数量"_s);
    chart.addPoint(u"甲"_s, 4);
    chart.addPoint(u"乙"_s, -2);
    auto *axis = qobject_cast<QValueAxis *>(chart.valueAxis());
    ASSERT_NE(axis, nullptr);
    EXPECT_LT(axis->min(), -2.0);
    EXPECT_GT(axis->max(), 4.0);
    chart.resize(400, 300);
    chart.show();
    QCoreApplication::processEvents();
    const QPointF zero = chart.chart()->mapToPosition(QPointF(1, 0));
    const QPointF bottom = chart.chart()->mapToPosition(QPointF(1, -2));
    EXPECT_GT(bottom.y(), zero.y());
}

// Round steps of 1, 2 or 5 times a power of ten, whole ones for whole
// numbers, from 0 or below the lowest value to above the highest, with room
// for the outermost label.
TEST(StatChartLayer, TheValueAxisTicksAtRoundSteps)
{
    const struct {
        const char *what;
        QList<double> values;
        QList<double> ticks;
        const char *format;
    } cases[] = {
        {"small counts", {3, 1, 2}, {0, 1, 2, 3, 4}, "%.0f"},
        {"counts up to nine", {2, 7, 9}, {0, 2, 4, 6, 8, 10}, "%.0f"},
        {"one head", {1}, {0, 1, 2}, "%.0f"},
        {"large amounts",
         {1250000.03, 480000.5},
         {0, 200000, 400000, 600000, 800000, 1000000, 1200000, 1400000},
         "%.0f"},
        {"negative counts", {4, -2}, {-3, -2, -1, 0, 1, 2, 3, 4, 5}, "%.0f"},
        {"negative amounts", {-40, -15.5}, {-45, -40, -35, -30, -25, -20, -15, -10, -5, 0}, "%.0f"},
        {"fractions", {0.3, 0.25}, {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35}, "%.2f"},
        {"all zero", {0, 0, 0}, {0, 1, 2, 3, 4, 5}, "%.0f"},
        {"no points", {}, {0, 1, 2, 3, 4, 5}, "%.0f"},
    };
    for (const auto &c : cases) {
        const AxisScale scale = axisScale(c.values);
        EXPECT_EQ(scale.ticks(), c.ticks) << c.what;
        EXPECT_EQ(scale.labelFormat(), QString::fromLatin1(c.format)) << c.what;

        // The chart's value axis is laid out on that scale.
        StatChart chart(StatChart::Kind::Bar, u"柱形图统计数量"_s);
        for (double v : c.values)
            chart.addPoint(u"项"_s, v);
        EXPECT_EQ(chart.valueTicks(), c.ticks) << c.what;
        auto *axis = qobject_cast<QValueAxis *>(chart.valueAxis());
        ASSERT_NE(axis, nullptr) << c.what;
        EXPECT_EQ(axis->min(), c.ticks.first()) << c.what;
        EXPECT_EQ(axis->max(), c.ticks.last()) << c.what;
        EXPECT_EQ(axis->tickCount(), c.ticks.size()) << c.what;
        EXPECT_EQ(axis->labelFormat(), QString::fromLatin1(c.format)) << c.what;
        // A line marks 0 exactly when a value lies below it.
        EXPECT_EQ(chart.zeroLine(), c.ticks.first() < 0) << c.what;
    }
}

// Fewer, larger round steps where the plot has room for fewer labels.
TEST(StatChartLayer, AShortAxisTakesLargerRoundSteps)
{
    const struct {
        const char *what;
        QList<double> values;
        int maxSteps;
        QList<double> ticks;
    } cases[] = {
        {"a hundred, five steps", {100, 40}, 5, {0, 50, 100, 150}},
        {"a hundred, no limit", {100, 40}, 0, {0, 20, 40, 60, 80, 100, 120}},
        {"a hundred, room enough", {100, 40}, 9, {0, 20, 40, 60, 80, 100, 120}},
        {"ten, three steps", {10, 7}, 3, {0, 5, 10, 15}},
        {"ten, two steps", {10}, 2, {0, 10, 20}},
        {"both signs, two steps", {4, -2}, 2, {-5, 0, 5}},
        {"nothing, two steps", {}, 2, {0, 5}},
        {"fractions, three steps", {0.3, 0.25}, 3, {0, 0.2, 0.4}},
    };
    for (const auto &c : cases) {
        const AxisScale scale = axisScale(c.values, c.maxSteps);
        EXPECT_EQ(scale.ticks(), c.ticks) << c.what;
    }
    EXPECT_EQ(axisStepsFitting(160, 25), 5);
    EXPECT_EQ(axisStepsFitting(30, 25), 2);
}

// The side chart of 编制分析 is about 160 pixels high: for every value up
// to 100 each tick label, as Qt Charts paints it, reads whole and names its
// tick; so it does on a tall plot and on a line chart.
TEST(StatChartLayer, TickLabelsAsPaintedReadWholeOnAShortPlot)
{
    for (const QSize size : {QSize(420, 230), QSize(300, 160), QSize(600, 450)}) {
        StatChart chart(StatChart::Kind::Bar, u"柱形图统计人数"_s);
        chart.resize(size);
        chart.show();
        QCoreApplication::processEvents();
        for (int top = 1; top <= 100; ++top) {
            chart.setPoints({{u"编制人数"_s, double(top)}, {u"实际人数"_s, double(top / 2)},
                             {u"超编人数"_s, 0}, {u"缺编人数"_s, double(top - top / 2)}});
            const QStringList painted = paintedValueLabels(&chart);
            ASSERT_FALSE(painted.isEmpty()) << top;
            for (const QString &label : painted) {
                ASSERT_FALSE(label.contains(u"…"_s) || label.contains(u"..."_s)) << top << " " << size.height() << " " << label.toStdString();
            }
            ASSERT_EQ(painted, expectedValueLabels(&chart)) << top << " " << size.height();
        }
    }
    StatChart line(StatChart::Kind::Line, u"线形图统计"_s);
    line.resize(400, 170);
    line.show();
    QCoreApplication::processEvents();
    line.setPoints({{u"A"_s, 96}, {u"B"_s, -35}, {u"C"_s, 12}});
    const QStringList painted = paintedValueLabels(&line);
    EXPECT_EQ(painted, expectedValueLabels(&line));
    EXPECT_GE(painted.size(), 3);
    EXPECT_TRUE(line.zeroLine());
}

// Fifteen departments under one company, each with two workshops: every
// label as painted differs from the others (no row of cut "总公司" starts),
// standing on end where side by side they would not fit, and the tooltip
// over each names the whole path.
TEST(StatChartLayer, CategoryLabelsAsPaintedStayDistinct)
{
    QStringList paths;
    for (int d = 1; d <= 15; ++d) {
        const QString dep = u"总公司\\部门%1"_s.arg(d, 2, 10, QLatin1Char('0'));
        paths << dep << dep + u"\\一车间"_s << dep + u"\\二车间"_s;
    }
    StatChart chart(StatChart::Kind::Bar, u"柱形图统计人数"_s);
    for (int i = 0; i < paths.size(); ++i)
        chart.addPoint(paths.at(i), i % 7 + 1);
    chart.resize(1300, 300);
    chart.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(chart.axisLabels(), paths);
    const QStringList painted = chart.paintedAxisLabels();
    ASSERT_EQ(painted.size(), paths.size());
    EXPECT_EQ(QSet<QString>(painted.begin(), painted.end()).size(), paths.size()) << painted.join(u' ').toStdString();
    // Each reads whole or as the end of its path.
    for (int i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(paths.at(i).endsWith(painted.at(i))) << painted.at(i).toStdString();
    }

    // The tooltip over each painted label is its whole path.
    QChart *c = chart.builtChart();
    const double y = c->plotArea().bottom() + 4 + QFontMetricsF(c->font()).height() / 2;
    for (int i = 0; i < paths.size(); ++i) {
        const double x = c->mapToPosition(QPointF(i, 0), c->series().first()).x();
        const QPoint at = chart.mapFromScene(c->mapToScene(QPointF(x, y)));
        EXPECT_EQ(chart.axisLabelAt(at), paths.at(i)) << i;
        QHelpEvent help(QEvent::ToolTip, at, chart.viewport()->mapToGlobal(at));
        QApplication::sendEvent(chart.viewport(), &help);
        EXPECT_EQ(QToolTip::text(), paths.at(i)) << i;
    }
    QToolTip::hideText();

    // Where they fit, labels read whole; repeated labels each keep their text.
    StatChart few(StatChart::Kind::Bar, u"柱形图统计人数"_s);
    for (const QString &path : {u"总公司\\生产部"_s, u"总公司\\销售部"_s, u"总公司\\销售部"_s})
        few.addPoint(path, 2);
    few.resize(900, 300);
    few.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(few.paintedAxisLabels(), (QStringList{u"总公司\\生产部"_s, u"总公司\\销售部"_s, u"总公司\\销售部"_s}));
}

// Amounts of both signs from thousands to tens of millions, two decimals.
double amountAt(int i)
{
    static const double amounts[] = {553791.23, 430604.86, -311819.9, 35922170, -4435801.97, 1250.5, 0, 98765.43, -23714625.59};
    return amounts[i % std::size(amounts)];
}

struct ChartCase {
    const char *name;
    StatChart::Kind kind;
    bool amounts;
};

TEST(StatChartLayer, NoTwoTextsRunTogetherAtAnySize)
{
    const QStringList paths = longDepartmentPaths();
    const ChartCase cases[] = {
        {"bar of counts", StatChart::Kind::Bar, false},
        {"bar of amounts", StatChart::Kind::Bar, true},
        {"male and female bars", StatChart::Kind::TwoBar, false},
        {"line of amounts", StatChart::Kind::Line, true},
        {"pie of counts", StatChart::Kind::Pie, false},
    };
    for (const ChartCase &kase : cases) {
        StatChart chart(kase.kind, u"柱形图统计人数"_s);
        QSet<QString> values;
        QList<std::pair<QString, double>> first;
        QList<std::pair<QString, double>> second;
        for (int i = 0; i < paths.size(); ++i) {
            const double value = kase.amounts ? amountAt(i) : double(i % 7 + 1);
            first.append({paths.at(i), value});
            second.append({paths.at(i), double((i + 3) % 7 + 1)});
            values << QString::number(value, 'g', 12) << QString::number((i + 3) % 7 + 1);
        }
        chart.setPoints(first);
        if (kase.kind == StatChart::Kind::TwoBar)
            chart.setPoints(second, 1);
        chart.show();
        for (const QSize size : {QSize(1340, 430), QSize(1000, 600), QSize(740, 250), QSize(420, 260)}) {
            chart.resize(size);
            const QString where = QString::fromLatin1(kase.name) + u" at %1x%2"_s.arg(size.width()).arg(size.height());
            expectChartTextsApart(chart, shownChartTexts(&chart), values, where);
            if (qEnvironmentVariableIsSet("KORVAN_CHART_SHOTS"))
                chart.grab().save(u"/tmp/shots/%1-%2.png"_s.arg(QString::fromLatin1(kase.name)).arg(size.width()));
        }
        bool whole = true;
        if (qEnvironmentVariableIsSet("KORVAN_CHART_SHOTS")) {
            QImage image(printedChartPixels(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            renderChart(chart, painter, printedChartPixels());
            painter.end();
            image.save(u"/tmp/shots/%1-print.png"_s.arg(QString::fromLatin1(kase.name)));
        }
        expectChartTextsApart(chart, printedChartTexts(&chart, &whole), values,
                              QString::fromLatin1(kase.name) + u" printed"_s);
        EXPECT_FALSE(whole) << kase.name;
    }
}

// The cases seen: a department of 6 men and 6 women, two pie slices of 3,
// and an amount over the first bar next to the value axis's labels.
TEST(StatChartLayer, NeighbouringValuesStayApart)
{
    StatChart pair(StatChart::Kind::TwoBar, u"柱形图（男、女）统计人数"_s);
    QList<std::pair<QString, double>> six;
    QList<std::pair<QString, double>> two;
    for (int i = 0; i < 30; ++i) {
        six.append({u"部门%1"_s.arg(i), i % 2 ? 2.0 : 6.0});
        two.append({u"部门%1"_s.arg(i), i % 2 ? 2.0 : 6.0});
    }
    pair.setPoints(six);
    pair.setPoints(two, 1);
    pair.resize(700, 300);
    pair.show();
    const ChartTexts drawn = shownChartTexts(&pair);
    for (const PaintedText &t : drawn.texts) {
        EXPECT_FALSE(t.text == u"66"_s || t.text == u"22"_s) << t.text.toStdString();
    }
    EXPECT_TRUE(crowdedTexts(drawn.texts).isEmpty()) << crowdedTexts(drawn.texts).join(u"; "_s).toStdString();
    // A value left out reads in the tooltip over its bars.
    QChart *c = pair.builtChart();
    const QPointF bar = c->mapToPosition(QPointF(1, 1), c->series().first());
    EXPECT_EQ(pair.tipAt(pair.mapFromScene(c->mapToScene(bar))), u"部门1\n男：2　女：2"_s);

    StatChart pie(StatChart::Kind::Pie, u"圆饼图统计人数"_s);
    for (int i = 0; i < 40; ++i)
        pie.addPoint(u"项%1"_s.arg(i), i < 2 ? 3 : 40);
    pie.resize(500, 300);
    pie.show();
    const ChartTexts slices = shownChartTexts(&pie);
    for (const PaintedText &t : slices.texts) {
        EXPECT_NE(t.text, u"33"_s);
    }
    EXPECT_TRUE(crowdedTexts(slices.texts).isEmpty()) << crowdedTexts(slices.texts).join(u"; "_s).toStdString();

    StatChart amounts(StatChart::Kind::Bar, u"柱形图统计数量"_s);
    amounts.setPoints({{u"总公司\\销售部"_s, -4435801.97}, {u"总公司\\生产部"_s, 553791.23}, {u"总公司\\财务部"_s, 430604.86}});
    for (const QSize size : {QSize(1300, 450), QSize(520, 300), QSize(260, 200)}) {
        amounts.resize(size);
        amounts.show();
        const ChartTexts texts = shownChartTexts(&amounts);
        EXPECT_TRUE(crowdedTexts(texts.texts).isEmpty())
            << size.width() << ": " << crowdedTexts(texts.texts).join(u"; "_s).toStdString();
        for (const PaintedText &t : texts.texts)
            if (t.text.contains(u'.')) {
                EXPECT_TRUE(texts.plot.contains(t.extent.adjusted(0.5, 0.5, -0.5, -0.5))) << t.text.toStdString();
            }
    }
}

// Where the names do not fit the print adds the key: every point's number,
// whole name and value, on pages after the chart.
TEST(StatChartLayer, PrintedChartKeysWhatItCouldNotName)
{
    StatChart chart(StatChart::Kind::Bar, u"柱形图统计数量"_s);
    const QStringList paths = longDepartmentPaths();
    for (int i = 0; i < paths.size(); ++i)
        chart.addPoint(paths.at(i), amountAt(i));
    const ReportDocument doc = chartDocument(chart);
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].items[0].kind, DrawItem::Kind::Picture);
    // The key's lines: the texts of each page's items that share a top, left to right.
    QStringList lines;
    for (int p = 1; p < doc.pageCount(); ++p) {
        QMap<double, QMap<double, QString>> rows;
        for (const DrawItem &item : doc.pages[p].items)
            if (item.kind == DrawItem::Kind::Text)
                rows[std::round(item.rect.top() * 10)][item.rect.left()] = item.text;
        for (const auto &row : std::as_const(rows))
            lines.append(QStringList(row.values()).join(u'|'));
    }
    const QString all = lines.join(u'\n');
    // Number, colour (painted as a square), name, value.
    EXPECT_TRUE(all.contains(u"15||总公司\\华东区域市场营销与品牌推广中心5\\品牌传播与市场活动支持一组|1250.5"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"45||总公司\\华东区域市场营销与品牌推广中心15\\品牌传播与市场活动支持一组"_s));

    StatChart few(StatChart::Kind::Bar, u"柱形图统计数量"_s);
    few.setPoints({{u"总公司\\销售部"_s, 3}, {u"总公司\\生产部"_s, 5}});
    EXPECT_EQ(chartDocument(few).pageCount(), 1);
}

// The colour squares of a printed chart's key, page by page, top to bottom.
QList<QColor> keyColours(const ReportDocument &doc)
{
    QList<QColor> out;
    for (int p = 1; p < doc.pageCount(); ++p) {
        QMap<double, QColor> byTop;
        for (const DrawItem &item : doc.pages[p].items)
            if (item.kind == DrawItem::Kind::Box && item.fill.isValid())
                byTop.insert(item.rect.top(), item.fill);
        out.append(byTop.values());
    }
    return out;
}

// 45 slices take 45 colours, the legend's squares with them, and the printed
// key shows each point's colour beside its number and name.
TEST(StatChartLayer, FortyFiveSlicesTakeFortyFiveColoursAndTheKeyShowsThem)
{
    StatChart pie(StatChart::Kind::Pie, u"圆饼图统计人数"_s);
    const QStringList paths = longDepartmentPaths();
    for (int i = 0; i < paths.size(); ++i)
        pie.addPoint(paths.at(i), i % 7 + 1);
    auto *series = onlySeries<QPieSeries>(pie);
    ASSERT_NE(series, nullptr);
    QSet<QRgb> colours;
    QList<QColor> inOrder;
    for (QPieSlice *slice : series->slices()) {
        colours.insert(slice->color().rgb());
        inOrder.append(slice->color());
    }
    EXPECT_EQ(colours.size(), 45);
    // Not merely different numbers: no two nearly alike.
    for (qsizetype i = 0; i < inOrder.size(); ++i)
        for (qsizetype j = i + 1; j < inOrder.size(); ++j) {
            const QColor a = inOrder.at(i), b = inOrder.at(j);
            EXPECT_GT(std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue()), 40) << i << " " << j;
        }

    const ReportDocument doc = chartDocument(pie);
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(keyColours(doc), inOrder);
}

// Values in the chart's format (the grid's "0.00" for amounts): the labels
// over the bars, the tooltips and the printed key read "-311190.40",
// "780750.90" and "-79605.35", not the sum's binary noise.
TEST(StatChartLayer, ValuesReadInTheChartsFormatOnScreenAndInTheKey)
{
    StatChart bars(StatChart::Kind::Bar, u"金额统计"_s);
    bars.setValueFormat(u"0.00"_s);
    bars.setPoints({{u"甲"_s, -311190.4}, {u"乙"_s, 780750.9}, {u"丙"_s, -79605.3500000001}});
    bars.resize(800, 400);
    bars.show();
    QStringList painted;
    for (const PaintedText &t : shownChartTexts(&bars).texts)
        painted.append(t.text);
    for (const QString &value : {u"-311190.40"_s, u"780750.90"_s, u"-79605.35"_s})
        EXPECT_TRUE(painted.contains(value)) << value.toStdString() << " in " << painted.join(u' ').toStdString();
    EXPECT_EQ(bars.valueLabels(), (QStringList{u"-311190.40"_s, u"780750.90"_s, u"-79605.35"_s}));

    // 45 long names: the print keys them, each value as the chart writes it.
    StatChart many(StatChart::Kind::Bar, u"金额统计"_s);
    many.setValueFormat(u"0.00"_s);
    const QStringList paths = longDepartmentPaths();
    for (int i = 0; i < paths.size(); ++i)
        many.addPoint(paths.at(i), i == 30 ? -79605.3500000001 : 780750.9);
    const ReportDocument doc = chartDocument(many);
    ASSERT_GE(doc.pageCount(), 2);
    QStringList keyTexts;
    for (int p = 1; p < doc.pageCount(); ++p)
        for (const DrawItem &item : doc.pages[p].items)
            if (item.kind == DrawItem::Kind::Text)
                keyTexts.append(item.text);
    EXPECT_EQ(keyTexts.count(u"-79605.35"_s), 1);
    EXPECT_EQ(keyTexts.count(u"780750.90"_s), 44);
    for (const QString &t : keyTexts)
        EXPECT_FALSE(t.contains(u"00000"_s)) << t.toStdString();
}

// Where the axis numbers its categories (1, 3, 5 ... for want of room) the
// key beside the chart names every one by its number, colour and value; with
// names that fit there is none.
TEST(StatChartLayer, NumberedCategoriesAreKeyedBesideTheChart)
{
    StatChart bars(StatChart::Kind::Bar, u"柱形图统计人数"_s);
    const QStringList paths = longDepartmentPaths();
    for (int i = 0; i < paths.size(); ++i)
        bars.addPoint(paths.at(i), i % 7 + 1);
    bars.resize(740, 250);
    bars.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(bars.keyed());
    EXPECT_EQ(bars.paintedAxisLabels().value(0), u"1"_s);
    QTreeWidget *key = bars.keyView();
    ASSERT_TRUE(key->isVisible());
    ASSERT_EQ(key->topLevelItemCount(), 45);
    // The chart lies left of the key: its texts stay clear of it.
    EXPECT_LE(bars.viewport()->geometry().right(), key->geometry().left());
    QTreeWidgetItem *item = key->topLevelItem(30);
    EXPECT_EQ(item->text(0), u"31"_s);
    EXPECT_EQ(item->toolTip(1), paths.at(30));
    EXPECT_EQ(item->text(2), u"3"_s);
    // The names as the key writes them, each different from the others.
    EXPECT_EQ(expectKeyRowsReadable(key, item, 45), u"31"_s + item->text(1) + u"3"_s);

    StatChart few(StatChart::Kind::Bar, u"柱形图统计人数"_s);
    few.setPoints({{u"总公司\\销售部"_s, 3}, {u"总公司\\生产部"_s, 5}});
    few.resize(900, 320);
    few.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(few.keyed());
    EXPECT_FALSE(few.keyView()->isVisible());
    EXPECT_EQ(few.viewport()->width(), few.width());
}

// A line chart colours the segment leading to each point in that point's
// colour, or draws every segment in the one colour it was given.
TEST(StatChartLayer, LineSegmentsTakeThePointsColoursOrTheLineColour)
{
    StatChart line(StatChart::Kind::Line, u"线形图统计人数"_s);
    for (const auto &[label, value] : {std::pair{"A", 3}, {"B", 5}, {"C", -1}})
        line.addPoint(QString::fromLatin1(label), value);
    const QList<ChartPoint> points = line.points();
    EXPECT_EQ(line.segmentColors(), (QList<QColor>{points[1].color, points[2].color}));
    EXPECT_NE(points[1].color, points[2].color);
    EXPECT_TRUE(line.zeroLine());

    StatChart green(StatChart::Kind::Line, u"线形图统计"_s);
    green.setLineColor(QColor(0, 128, 0));
    for (double v : {4.0, 2.0, 6.0})
        green.addPoint(u"项"_s, v);
    EXPECT_EQ(green.segmentColors(), (QList<QColor>(2, QColor(0, 128, 0))));
    EXPECT_FALSE(green.zeroLine());
    for (const ChartPoint &p : green.points()) {
        EXPECT_EQ(p.color, QColor(0, 128, 0));
    }
}

TEST(StatChartLayer, TwoSeriesBarsAreRedAndGreenWithoutLegend)
{
    StatChart chart(StatChart::Kind::TwoBar, u"柱形图（男、女）统计人数"_s);
    chart.addPoint(u"质检"_s, 3, 0);
    chart.addPoint(u"质检"_s, 1, 1);
    chart.addPoint(u"司机"_s, 1, 0);
    chart.addPoint(u"司机"_s, 0, 1);
    auto *bars = onlySeries<QBarSeries>(chart);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets()[0]->brush().gradient()->stops().last().second, QColor(Qt::red));
    EXPECT_EQ(bars->barSets()[1]->brush().gradient()->stops().last().second, QColor(Qt::green));
    EXPECT_EQ(bars->barSets()[0]->at(0), 3.0);
    EXPECT_EQ(bars->barSets()[1]->at(0), 1.0);
    EXPECT_FALSE(chart.builtChart()->legend()->isVisible());
    EXPECT_EQ(chart.axisLabels(), (QStringList{u"质检"_s, u"司机"_s}));
}

TEST(StatChartLayer, PieShowsValuesAndLineHidesMarkers)
{
    StatChart pie(StatChart::Kind::Pie, u"圆饼图统计人数"_s);
    pie.addPoint(u"质检"_s, 4);
    pie.addPoint(u"厨师"_s, 2);
    auto *slices = onlySeries<QPieSeries>(pie);
    ASSERT_NE(slices, nullptr);
    ASSERT_EQ(slices->count(), 2);
    EXPECT_NE(slices->slices()[0]->color(), slices->slices()[1]->color());
    EXPECT_EQ(pie.valueAxis(), nullptr);
    // The values around the pie and the legend's names, as painted.
    pie.resize(600, 400);
    pie.show();
    QStringList painted;
    for (const PaintedText &t : shownChartTexts(&pie).texts)
        painted.append(t.text);
    for (const QString &text : {u"4"_s, u"2"_s, u"质检"_s, u"厨师"_s}) {
        EXPECT_TRUE(painted.contains(text)) << text.toStdString() << " in " << painted.join(u' ').toStdString();
    }
    EXPECT_TRUE(pie.drawnWhole());
    // Over a slice the tooltip names it with its value: 质检 takes the first two thirds, clockwise from 12 o'clock.
    const QRectF square = pieSquare(&pie);
    const QPointF inSlice = square.center() + QPointF(std::sin(qDegreesToRadians(120.0)), -std::cos(qDegreesToRadians(120.0))) * square.width() / 4;
    QChart *c = pie.builtChart();
    EXPECT_EQ(pie.tipAt(pie.mapFromScene(c->mapToScene(inSlice))), u"质检：4"_s);
    const QPointF otherSlice = square.center() + QPointF(-square.width() / 4, -1);
    EXPECT_EQ(pie.tipAt(pie.mapFromScene(c->mapToScene(otherSlice))), u"厨师：2"_s);

    StatChart line(StatChart::Kind::Line, u"线形图统计人数"_s);
    line.addPoint(u"A"_s, 1);
    line.addPoint(u"A"_s, -1);
    auto *xy = onlySeries<QLineSeries>(line);
    ASSERT_NE(xy, nullptr);
    EXPECT_FALSE(xy->pointsVisible());
    EXPECT_EQ(xy->count(), 2);
    EXPECT_EQ(line.axisLabels(), (QStringList{u"A"_s, u"A"_s}));
    EXPECT_NE(line.points()[0].color, line.points()[1].color);

    line.clear();
    EXPECT_TRUE(line.points().isEmpty());
    EXPECT_TRUE(line.axisLabels().isEmpty());
}

TEST(StatChartLayer, ChartPrintsAsOnePageToPreviewAndPdf)
{
    StatChart pie(StatChart::Kind::Pie, u"圆饼图统计人数"_s);
    pie.addPoint(u"质检"_s, 4);
    pie.addPoint(u"厨师"_s, 2);
    const ReportDocument shown = previewOf([&] { printChart(pie); });
    ASSERT_EQ(shown.pageCount(), 1);
    EXPECT_EQ(shown.title, u"圆饼图统计人数"_s);
    ASSERT_EQ(shown.pages[0].items.size(), 1);
    EXPECT_EQ(shown.pages[0].items[0].kind, DrawItem::Kind::Picture);
    EXPECT_FALSE(shown.pages[0].items[0].image.isNull());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"pie.pdf"_s);
    EXPECT_TRUE(writePdf(shown, pdf).isEmpty());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

} // namespace
