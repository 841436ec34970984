#include "axisscale.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Steps over the range the scale aims at; the round step chosen gives
// between three and eight of them, and the room adds at most one each end.
constexpr double kSteps = 8;
// The outermost value keeps at least this share of the range to the end of
// the axis, so its label stays inside the plot.
constexpr double kRoom = 0.1;
// Values this far apart are the same tick.
constexpr double kSlack = 1e-9;

bool isWhole(double v)
{
    return std::isfinite(v) && std::abs(v) < 1e15 && std::floor(v) == v;
}

double rounded(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(v * scale) / scale;
    // No "-0" tick.
    return r == 0 ? 0.0 : r;
}

} // namespace

QList<double> AxisScale::ticks() const
{
    QList<double> out;
    const auto count = static_cast<qsizetype>(std::llround((max - min) / step));
    out.reserve(count + 1);
    for (qsizetype i = 0; i <= count; ++i)
        out.append(rounded(min + double(i) * step, decimals));
    return out;
}

QString AxisScale::labelFormat() const
{
    return u"%.%1f"_s.arg(decimals);
}

namespace {

// The scale from `low` to `high` at `step` (10 ^ exponent times 1, 2 or 5),
// with room beyond the outermost value.
AxisScale scaleAt(double low, double high, double step, int exponent)
{
    AxisScale s;
    s.step = step;
    s.decimals = std::max(0, -exponent);
    double top = high > 0 ? std::ceil(high / step - kSlack) * step : 0.0;
    double bottom = low < 0 ? std::floor(low / step + kSlack) * step : 0.0;
    if (high > 0 && top - high < kRoom * (top - bottom))
        top += step;
    if (low < 0 && low - bottom < kRoom * (top - bottom))
        bottom -= step;
    s.min = rounded(bottom, s.decimals);
    s.max = rounded(top, s.decimals);
    return s;
}

qsizetype stepsOf(const AxisScale &s)
{
    return static_cast<qsizetype>(std::llround((s.max - s.min) / s.step));
}

} // namespace

AxisScale axisScale(const QList<double> &values, int maxSteps)
{
    double low = 0;
    double high = 0;
    bool whole = true;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        low = std::min(low, v);
        high = std::max(high, v);
        whole = whole && isWhole(v);
    }
    if (low == high) {
        // 0 to 5 in whole steps, or in fewer steps of 5 where they do not fit.
        AxisScale empty;
        if (maxSteps > 0 && maxSteps < 5)
            empty.step = 5;
        return empty;
    }

    // The smallest of 1, 2, 5 and 10 times the power of ten below the
    // aimed-at step that reaches it.
    const double raw = (high - low) / kSteps;
    int exponent = static_cast<int>(std::floor(std::log10(raw)));
    int mantissa = 1;
    for (int m : {1, 2, 5, 10}) {
        if (m * std::pow(10.0, exponent) >= raw * (1 - kSlack)) {
            mantissa = m;
            break;
        }
    }
    if (mantissa == 10) {
        mantissa = 1;
        ++exponent;
    }
    if (whole && exponent < 0) {
        mantissa = 1;
        exponent = 0;
    }

    AxisScale s = scaleAt(low, high, mantissa * std::pow(10.0, exponent), exponent);
    // Fewer, larger round steps until the scale fits; two steps always do
    // (one each side of 0 at most).
    const int limit = maxSteps > 0 ? std::max(maxSteps, 2) : 0;
    while (limit > 0 && stepsOf(s) > limit) {
        mantissa = mantissa == 1 ? 2 : mantissa == 2 ? 5 : 1;
        if (mantissa == 1)
            ++exponent;
        s = scaleAt(low, high, mantissa * std::pow(10.0, exponent), exponent);
    }
    return s;
}

int axisStepsFitting(double height, double labelRoom)
{
    if (labelRoom <= 0 || !std::isfinite(height))
        return 2;
    return std::max(2, static_cast<int>(std::floor(height / labelRoom)) - 1);
}
