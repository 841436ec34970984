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
