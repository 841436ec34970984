#include "currency.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
constexpr std::int64_t kScale = 10000;

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
} // namespace

bool Currency::holds(double value)
{
    // 2^63 ten-thousandths, less a unit of rounding; NaN holds nothing.
    return std::fabs(value) < 9.2233720368547e14;
}

Currency Currency::fromDouble(double value)
{
    return Currency(static_cast<std::int64_t>(std::llround(value * kScale)));
}

Currency Currency::fromDoubleHalfEven(double value)
{
    const double scaled = value * kScale;
    double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return Currency(static_cast<std::int64_t>(whole));
}

Currency Currency::fromString(const QString &text, bool *ok)
{
    static const QRegularExpression re(uR"(^\s*([+-]?)(\d*)(?:\.(\d*))?\s*$)"_s);
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) {
        if (ok)
            *ok = false;
        return {};
    }
    std::int64_t units = m.captured(2).toLongLong() * kScale;
    QString frac = m.captured(3);
    // Places beyond the fourth round half away from zero.
    const bool roundUp = frac.size() > 4 && frac.at(4) >= QLatin1Char('5');
    frac = frac.left(4).leftJustified(4, QLatin1Char('0'));
    units += frac.toLongLong() + (roundUp ? 1 : 0);
    if (m.captured(1) == QLatin1String("-"))
        units = -units;
    if (ok)
        *ok = true;
    return Currency(units);
}

QString Currency::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const Currency r = roundCurr(*this, decimals);
    const std::int64_t absUnits = r.m_units < 0 ? -r.m_units : r.m_units;
    QString out = QString::number(absUnits / kScale);
    if (decimals > 0) {
        const std::int64_t frac = (absUnits % kScale) / pow10(4 - decimals);
        out += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    }
    return r.m_units < 0 ? QLatin1Char('-') + out : out;
}

Currency roundCurr(Currency value, int n)
{
    if (n >= 4)
        return value;
    n = std::max(n, 0);
    // The amount in steps of 10^-n: whole steps and the rest in
    // ten-thousandths. Divided, never multiplied, so that no amount wraps.
    const std::int64_t step = pow10(4 - n);
    const std::int64_t units = value.units();
    std::int64_t whole = units / step; // truncates toward zero
    const std::int64_t rest = units % step;
    if ((rest < 0 ? -rest : rest) * 2 >= step)
        whole += units > 0 ? 1 : -1;
    // The last step of the range would go past it: it stays as it is.
    if (whole > std::numeric_limits<std::int64_t>::max() / step || whole < std::numeric_limits<std::int64_t>::min() / step)
        return value;
    return Currency::fromUnits(whole * step);
}
