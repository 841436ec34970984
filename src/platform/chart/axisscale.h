#pragma once

#include <QList>
#include <QString>

// The value axis of a statistics chart: ticks at round steps (1, 2 or 5 times
// a power of ten) from a minimum to a maximum that hold every value and 0,
// whole steps when every value is a whole number (head counts never read
// 2.5), and room beyond the outermost value for the label drawn at it.
struct AxisScale {
    double min = 0;
    double max = 5;
    double step = 1;
    // Digits after the point that every tick needs.
    int decimals = 0;

    // The tick values from min to max, each rounded to its decimals.
    QList<double> ticks() const;
    // The printf format of the tick labels ("%.0f", "%.2f").
    QString labelFormat() const;

    bool operator==(const AxisScale &) const = default;
};

// The scale of `values`: about eight steps over the range of the values
// and 0; no values or only zeros give 0 to 5 in whole steps. With
// `maxSteps` (at least 2; 0: no limit) the step grows to the next round one
// until the scale has no more steps than that, so a short plot gets as
// many tick labels as it has room for.
AxisScale axisScale(const QList<double> &values, int maxSteps = 0);

// How many steps a value axis `height` pixels high holds when each of its
// tick labels (one more than its steps) takes `labelRoom` pixels of the
// height: at least 2.
int axisStepsFitting(double height, double labelRoom);
