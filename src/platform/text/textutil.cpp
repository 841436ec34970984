#include "textutil.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

QString trimText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

std::optional<double> plainNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n;
}

int significantDigits(const QString &number)
{
    QString digits = number.trimmed();
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        digits.remove(point, 1);
    }
    qsizetype first = 0;
    while (first < digits.size() && (digits.at(first) == QLatin1Char('0') || !digits.at(first).isDigit()))
        ++first;
    int count = 0;
    for (qsizetype i = first; i < digits.size(); ++i)
        count += digits.at(i).isDigit() ? 1 : 0;
    return count;
}

std::optional<double> cellNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const double n = value.toDouble();
        return std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
    }
    default:
        break;
    }
    return plainNumber(value.toString());
}

namespace {

// The digits of a decimal text without its sign and point, and the power of
// ten of its first digit that is not zero: "3533.84525" is 353384525 and 3,
// "0.00005" is 5 and -5. Leading and trailing zeros are dropped.
struct Significand {
    std::string_view digits;
    int exponent = 0;
};

Significand significand(std::string_view digits, int integerDigits)
{
    size_t first = 0;
    while (first < digits.size() && digits[first] == '0')
        ++first;
    size_t end = digits.size();
    while (end > first && digits[end - 1] == '0')
        --end;
    return {digits.substr(first, end - first), integerDigits - 1 - int(first)};
}

// Whether `value` is, as the server would read it, the half-way point whose
// digits (without sign and point) are `half`, `integerDigits` of them before
// the point. A computation in binary lands a few units of the last place
// beside a decimal half-way point (21.71*19.15*8.5 gives 3533.8452499999994
// for 3533.84525); the server, which computes in exact decimals or reads a
// double by its first 15 significant digits, has the half-way point itself.
// A half-way point of up to 15 significant digits is met when the value's
// first 15 digits are that point; a longer one, which the 15 digits cannot
// show, when the value lies within four units of the last place of it.
bool isHalfWay(double value, std::string_view half, int integerDigits)
{
    const Significand point = significand(half, integerDigits);
    if (point.digits.size() <= 15) {
        char text[64];
        const auto written = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 14);
        if (written.ec != std::errc())
            return false;
        // "d.dddddddddddddde±x": the digits around the point, then the exponent.
        const std::string_view scientific(text, size_t(written.ptr - text));
        const size_t e = scientific.find('e');
        std::string mantissa;
        mantissa.push_back(scientific.front());
        mantissa.append(scientific.substr(2, e - 2));
        int exponent = 0;
        const char *from = scientific.data() + e + 1;
        if (*from == '+')
            ++from;
        std::from_chars(from, scientific.data() + scientific.size(), exponent);
        const Significand read = significand(mantissa, 1 + exponent);
        return read.digits == point.digits && read.exponent == point.exponent;
    }
    std::string text(half.substr(0, size_t(integerDigits)));
    text.push_back('.');
    text.append(half.substr(size_t(integerDigits)));
    double exact = 0;
    std::from_chars(text.data(), text.data() + text.size(), exact);
    const double distance = std::fabs(std::fabs(value) - exact);
    return distance <= 4 * (std::nextafter(exact, HUGE_VAL) - exact);
}

// Whether `value` is already a whole number of units of its `decimals`-th
// place: some text of at most `decimals` decimals reads back as `value` (its
// units n, with n/10^decimals giving `value` again), so that its shortest
// text has no more decimals either. Found without writing the value out:
// a run stores every value of a month this way, most of them rounded by
// their formula already.
bool fitsDecimals(double value, int decimals)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimals >= int(std::size(kPowers)))
        return false;
    // Exact as a double, as its units are below 2^53.
    const double power = kPowers[decimals];
    const double units = std::nearbyint(value * power);
    return std::fabs(units) < 0x1p53 && units / power == value;
}

} // namespace

double roundedToScale(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0)
        return value;
    if (fitsDecimals(value, decimals))
        return value;
    // The shortest decimal text that reads back as `value`, as the server
    // would have been given it; written without allocating, for the runs
    // that round every value of a sheet.
    char text[512];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return value;
    const std::string_view digits(text, size_t(written.ptr - text));
    const size_t point = digits.find('.');
    // A value with no more decimals than the column keeps is stored as it is.
    if (point == std::string_view::npos || digits.size() - point - 1 <= size_t(decimals))
        return value;
    // The kept digits, as one whole number of units of the last kept place.
    const bool negative = digits.front() == '-';
    const size_t integerStart = negative ? 1 : 0;
    std::string kept(digits.substr(integerStart, point - integerStart));
    kept.append(digits.substr(point + 1, size_t(decimals)));
    // Up when the first dropped digit is 5 or more, or when the value is the
    // half-way point above the kept digits but for binary error.
    bool up = digits.at(point + 1 + size_t(decimals)) >= '5';
    if (!up) {
        std::string half = kept;
        half.push_back('5');
        up = isHalfWay(value, half, int(point - integerStart));
    }
    if (up) {
        auto i = kept.rbegin();
        while (i != kept.rend() && *i == '9')
            *i++ = '0';
        if (i == kept.rend())
            kept.insert(kept.begin(), '1');
        else
            ++*i;
    }
    if (decimals > 0)
        kept.insert(kept.size() - size_t(decimals), 1, '.');
    double n = 0;
    std::from_chars(kept.data(), kept.data() + kept.size(), n);
    // A negative value that rounds to nothing is 0, never -0, which would
    // print as "-0.00" where the server shows 0.00.
    return negative && n != 0 ? -n : n;
}

QString decimalPattern(int decimals)
{
    if (decimals < 0 || decimals > 6)
        return {};
    return decimals == 0 ? u"0"_s : u"0."_s + QString(decimals, QLatin1Char('0'));
}

bool readsAsNumber(const QString &text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 0x80)
            digit = true;
        else if (!QStringView(u"+-.,%￥¥$ ").contains(c))
            return false;
    }
    return digit;
}
