#pragma once

// What a statistics chart paints as text, read from its graphics items at
// the chart's current size: the value axis's tick labels as Qt Charts laid
// them out (a label cut for want of room reads "..." there too, and one
// hidden for overlapping the one before is missing).
#include "platform/chart/statchart.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QStringList>

#include <algorithm>

// The visible text items left of the plot area, top to bottom: the tick
// labels of the value axis.
inline QStringList paintedValueLabels(StatChart *chart)
{
    // The chart built, then the layout Qt Charts posts after an axis change.
    QChart *c = chart->builtChart();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QRectF plot = c->plotArea();
    QList<std::pair<double, QString>> found;
    for (QGraphicsItem *item : c->scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible())
            continue;
        const QRectF box = text->mapRectToItem(c, text->boundingRect());
        if (box.right() <= plot.left() + 1 && box.center().y() >= plot.top() - 1 && box.center().y() <= plot.bottom() + 1)
            found.append({box.center().y(), text->toPlainText()});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    for (const auto &f : found)
        out << f.second;
    return out;
}

// The value axis's tick values as its labels should read them, top to bottom.
inline QStringList expectedValueLabels(StatChart *chart)
{
    const AxisScale scale = chart->valueScale();
    QStringList out;
    for (double tick : scale.ticks())
        out.prepend(QString::asprintf(scale.labelFormat().toLatin1().constData(), tick));
    return out;
}

// What a chart paints as text, on screen and in print, read from the paint
// calls (tests/support/paintedtexts.h): runs of one text drawn in pieces
// (a font for the Chinese, another for the digits) joined into one.
#include "platform/chart/chartprint.h"
#include "support/paintedtexts.h"

#include <QPainter>
#include <QPieSeries>
#include <QSet>
#include <QTreeWidget>

#include <gtest/gtest.h>

struct ChartTexts {
    QList<PaintedText> texts;
    // The plot area in the same pixels as the texts.
    QRectF plot;
    // A pie's square, in the same pixels.
    QRectF pie;
    // The widget or the printed picture.
    QRectF bounds;
    // The key beside the chart on screen names the points.
    bool keyedBeside = false;
};

// Where Qt Charts draws the pie of `chart` at its current size, in chart
// coordinates: centred at the series' shares of the plot, its size the
// series' share of the plot's shorter side.
inline QRectF pieSquare(StatChart *chart)
{
    QChart *c = chart->builtChart();
    auto *series = qobject_cast<QPieSeries *>(c->series().value(0));
    if (!series)
        return {};
    const QRectF plot = c->plotArea();
    const double radius = series->pieSize() * std::min(plot.width(), plot.height()) / 2;
    const QPointF centre(plot.left() + series->horizontalPosition() * plot.width(),
                         plot.top() + series->verticalPosition() * plot.height());
    return QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
}

// Consecutive runs in one font whose boxes meet on one line (or, on end,
// one above the other) are one text.
inline QList<PaintedText> joinedRuns(const QList<PaintedText> &runs)
{
    QList<PaintedText> out;
    for (const PaintedText &run : runs) {
        if (!out.isEmpty()) {
            PaintedText &last = out.last();
            const QRectF a = last.extent;
            const QRectF b = run.extent;
            const bool sideBySide = std::abs(a.right() - b.left()) < 0.75 && std::abs(a.center().y() - b.center().y()) < 1;
            const bool stacked = std::abs(a.top() - b.bottom()) < 0.75 && std::abs(a.center().x() - b.center().x()) < 1;
            if (last.font == run.font && (sideBySide || stacked)) {
                last.text += run.text;
                last.extent = a.united(b);
                continue;
            }
        }
        out.append(run);
    }
    return out;
}

inline ChartTexts shownChartTexts(StatChart *chart)
{
    QChart *c = chart->builtChart();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QRectF plot = chart->mapFromScene(c->mapToScene(c->plotArea())).boundingRect();
    const QRectF pie = chart->mapFromScene(c->mapToScene(pieSquare(chart))).boundingRect();
    // The chart's own area; the key beside it is read on its own (keyView).
    return {joinedRuns(paintedTexts(chart->viewport())), plot, pie, QRectF(chart->viewport()->rect()),
            chart->keyView()->isVisible()};
}

// The texts of the chart as its print draws them (renderChart at the
// printed size).
inline ChartTexts printedChartTexts(StatChart *chart, bool *whole = nullptr)
{
    QChart *c = chart->builtChart();
    const QSize pixels = printedChartPixels();
    const QSizeF shown = c->size();
    chart->layOutAt(QSizeF(pixels));
    const QRectF plot = c->plotArea();
    const QRectF pie = pieSquare(chart);
    TextCatchingDevice device(pixels, 96);
    bool drawnWhole = false;
    {
        QPainter painter(&device);
        drawnWhole = renderChart(*chart, painter, pixels);
    }
    chart->layOutAt(shown);
    if (whole)
        *whole = drawnWhole;
    return {joinedRuns(device.texts()), plot, pie, QRectF(QPointF(0, 0), QSizeF(pixels))};
}

// The pairs of texts that overlap or stand closer than `gap` pixels side by
// side, as "a | b".
inline QStringList crowdedTexts(const QList<PaintedText> &texts, double gap = 3)
{
    QStringList out;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QRectF a = texts.at(i).extent.adjusted(-gap / 2, 0, gap / 2, 0);
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const QRectF b = texts.at(j).extent.adjusted(-gap / 2 + 0.25, 0.25, gap / 2 - 0.25, -0.25);
            if (a.intersects(b))
                out.append(texts.at(i).text + QStringLiteral(" | ") + texts.at(j).text);
        }
    }
    return out;
}

// What a chart's painted texts must be at every size, on screen and in
// print: no two overlap or stand closer than a few pixels (no "6" "6"
// reading "66", no value over an axis label), none is cut by a clip, every
// text inside the plot of a bar chart reads as one of the values, and the
// category labels (the legend's names for a pie) read each differently.
inline void expectChartTextsApart(StatChart &chart, const ChartTexts &drawn, const QSet<QString> &values, const QString &where)
{
    const std::string at = where.toStdString();
    const QStringList crowded = crowdedTexts(drawn.texts);
    EXPECT_TRUE(crowded.isEmpty()) << at << ": " << crowded.join(QStringLiteral("; ")).toStdString();
    QStringList names;
    const QRectF pie = drawn.pie;
    double widestValue = 0;
    for (const QString &v : values)
        widestValue = std::max(widestValue, QFontMetricsF(chart.builtChart()->font()).horizontalAdvance(v));
    for (const PaintedText &t : drawn.texts) {
        EXPECT_TRUE(t.whole()) << at << ": cut " << t.text.toStdString();
        // Qt Charts writes "..." for a tick label it has no room for.
        EXPECT_FALSE(t.text.contains(QStringLiteral("...")) || t.text == QStringLiteral("…")) << at << ": cut to " << t.text.toStdString();
        EXPECT_TRUE(drawn.bounds.contains(t.extent.adjusted(0.5, 0.5, -0.5, -0.5)))
            << at << ": outside " << t.text.toStdString();
        const QPointF c = t.extent.center();
        if (chart.kind() == StatChart::Kind::Pie) {
            if (t.extent.left() > pie.right() + widestValue + 6 && c.y() > drawn.plot.top())
                names.append(t.text);
            else if (drawn.plot.contains(c)) {
                EXPECT_TRUE(values.contains(t.text)) << at << ": value " << t.text.toStdString();
            }
            continue;
        }
        if (c.y() > drawn.plot.bottom() && c.x() > drawn.plot.left() - 2)
            names.append(t.text);
        else if (chart.kind() != StatChart::Kind::Line && drawn.plot.contains(c)) {
            EXPECT_TRUE(values.contains(t.text)) << at << ": value " << t.text.toStdString();
        }
    }
    // A small pie keyed beside it may have no room for a legend: the key names every slice.
    if (drawn.keyedBeside)
        EXPECT_EQ(chart.keyView()->topLevelItemCount(), chart.points().size()) << at;
    else
        EXPECT_GE(names.size(), 5) << at << ": " << names.join(u' ').toStdString();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << at << ": " << names.join(u' ').toStdString();
}

// The values of the chart's points as their labels read them (in the
// chart's format: two decimals for amounts).
inline QSet<QString> chartValueTexts(const StatChart *chart)
{
    QSet<QString> out;
    for (int s = 0; s < chart->seriesCount(); ++s)
        for (const ChartPoint &p : chart->points(s))
            out.insert(chart->valueText(p.value));
    return out;
}

// A company of 45 departments with long paths: 15 centres whose names
// differ only in the number at their end, each with two groups whose names
// end alike.
inline QStringList longDepartmentPaths()
{
    QStringList paths;
    for (int c = 1; c <= 15; ++c) {
        const QString centre = QStringLiteral("总公司\\华东区域市场营销与品牌推广中心%1").arg(c);
        paths << centre << centre + QStringLiteral("\\渠道拓展与大客户管理二组") << centre + QStringLiteral("\\品牌传播与市场活动支持一组");
    }
    return paths;
}
