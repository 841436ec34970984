/*
 * Turns numbers into exact decimal text, and rounds, measures and adds them on their decimal
 * digits instead of in binary arithmetic. Text is taken apart into a sign, a digit string and a
 * scale, brought to one normal form, and written back from that. A running sum begins as a 128-bit
 * count of units at a common scale and moves for good to a digit string once an addition does not
 * fit. Doubles join it as an integer checked to give back the same double, or else by their
 * shortest decimal text.
 */
#include "decimaltext.h"

#include "textutil.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A plain decimal text taken apart: sign, all digits (integer then
// fraction), and how many of them follow the point.
struct Digits {
    bool negative = false;
    std::string digits;
    int scale = 0;
};

// Takes ASCII digits with one optional sign and one optional point: ".5" and "5." pass, while
// "1e5", "1,000" and a lone sign fail. After a failure `out` may be partly filled and must not be
// used.
bool parsePlain(const QString &plain, Digits &out)
{
    const QString t = plain.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        out.negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out.digits.push_back(char(c.unicode()));
            if (point)
                ++out.scale;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return !out.digits.empty();
}

// Leading zeros of the integer part and ending zeros of the fraction
// dropped; a zero loses its sign.
void normalise(bool &negative, std::string &digits, int &scale)
{
    // The scale test protects integer zeros: "100" keeps its digits, while "12.50" becomes 125 at
    // scale 1.
    while (scale > 0 && digits.back() == '0') {
        digits.pop_back();
        --scale;
    }
    const std::size_t integer = digits.size() - std::size_t(scale);
    std::size_t first = 0;
    while (first + 1 < integer && digits[first] == '0')
        ++first;
    // At least one digit has to stay before the point: ".5" becomes the digits 05 at scale 1, and
    // "007" becomes 7.
    if (integer == 0)
        digits.insert(digits.begin(), '0');
    else
        digits.erase(0, first);
    if (digits.find_first_not_of('0') == std::string::npos)
        negative = false;
}

// Needs more digits than `scale`, as normalise leaves them; with fewer, the unsigned subtraction
// would wrap around.
QString textOf(bool negative, const std::string &digits, int scale)
{
    std::string out = negative ? "-" : "";
    out.append(digits, 0, digits.size() - std::size_t(scale));
    if (scale > 0) {
        out.push_back('.');
        out.append(digits, digits.size() - std::size_t(scale), std::string::npos);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace

QString shortestDecimal(double value)
{
    if (!std::isfinite(value))
        return {};
    // Fixed notation can be long: the largest doubles have 309 integer digits, and the smallest
    // run past 320 fraction places.
    char text[512];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return {};
    Digits d;
    parsePlain(QString::fromLatin1(text, qsizetype(written.ptr - text)), d);
    normalise(d.negative, d.digits, d.scale);
    return textOf(d.negative, d.digits, d.scale);
}

bool isWholeNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString cellDecimal(const QVariant &value)
{
    if (value.isNull())
        return {};
    // Settled before any conversion to double, which would lose digits of 64-bit integers beyond
    // 2^53.
    if (isWholeNumberType(value))
        return value.toString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return shortestDecimal(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Text stays clear of double as well, so a numeric with more digits than a double holds
        // keeps them all.
        Digits d;
        if (!parsePlain(value.toString(), d))
            return {};
        normalise(d.negative, d.digits, d.scale);
        return textOf(d.negative, d.digits, d.scale);
    }
    default: {
        bool ok = false;
        const double n = value.toDouble(&ok);
        return ok ? shortestDecimal(n) : QString();
    }
    }
}

QString roundedDecimal(const QString &plain, int decimals)
{
    Digits d;
    if (!parsePlain(plain, d))
        return {};
    // A negative `decimals` skips the rounding and leaves just the normal form.
    if (decimals >= 0 && d.scale > decimals) {
        // The first dropped digit decides, whatever the sign: "-1.25" at one decimal has digits
        // 125, drops the 5 and becomes "-1.3".
        const bool up = d.digits[d.digits.size() - std::size_t(d.scale - decimals)] >= '5';
        d.digits.resize(d.digits.size() - std::size_t(d.scale - decimals));
        d.scale = decimals;
        if (up) {
            // The carry runs left through the nines. "9.99" at one decimal is cut to 99, turns to
            // 00, gains a leading 1 and reads 100 at scale 1, so "10".
            std::size_t i = d.digits.size();
            while (i > 0 && d.digits[i - 1] == '9')
                d.digits[--i] = '0';
            if (i > 0)
                ++d.digits[i - 1];
            else
                d.digits.insert(d.digits.begin(), '1');
        }
    }
    normalise(d.negative, d.digits, d.scale);
    return textOf(d.negative, d.digits, d.scale);
}

int integerDigits(const QString &plain)
{
    Digits d;
    if (!parsePlain(plain, d))
        return 0;
    normalise(d.negative, d.digits, d.scale);
    const int integer = int(d.digits.size()) - d.scale;
    // The normal form writes a lone 0 before the point for values below 1; it does not count as a
    // digit.
    return integer == 1 && d.digits.front() == '0' ? 0 : integer;
}

namespace {

// Sums up to 10^36 in units of up to 10^-18 stay within 128 bits.
constexpr int kUnitDigits = 36;
constexpr int kUnitScale = 18;

// `n` must lie in 0 to kUnitDigits, as the index is not checked. The table is built once, on first
// use.
__int128 power10(int n)
{
    static const auto table = [] {
        std::array<__int128, kUnitDigits + 1> t{};
        t[0] = 1;
        for (std::size_t i = 1; i < t.size(); ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();
    return table[std::size_t(n)];
}

std::size_t significantLength(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? 0 : digits.size() - first;
}

} // namespace

void DecimalSum::add(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        add(value.toDouble());
        return;
    }
    const QString text = cellDecimal(value);
    if (!text.isEmpty())
        addText(text);
}

void DecimalSum::add(double value)
{
    if (!std::isfinite(value))
        return;
    // The common amount of up to four decimals and 15 significant digits
    // without a decimal text: a whole number n of units 10^-k whose
    // quotient n / 10^k is this very double is its shortest text, since no
    // two decimals of up to 15 significant digits read as the same double.
    for (const int k : {4, 0}) {
        // Four decimals are tried first, so 12.5 enters as 125000 units. The second try, unscaled,
        // catches whole numbers too large for that, such as 987654321098765.
        const double scaled = value * (k == 4 ? 1e4 : 1.0);
        // Checked before llround, whose result must fit a long long, and it keeps double(n) exact.
        if (!(std::fabs(scaled) < 1e15))
            continue;
        const long long n = std::llround(scaled);
        if (double(n) / (k == 4 ? 1e4 : 1.0) == value && addUnits(n, k))
            return;
    }
    char text[512];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (written.ec == std::errc())
        addChars(std::string_view(text, std::size_t(written.ptr - text)));
}

void DecimalSum::addText(const QString &plain)
{
    const QByteArray latin = plain.trimmed().toLatin1();
    addChars(std::string_view(latin.constData(), std::size_t(latin.size())));
}

// Reads the same forms as parsePlain, but without trimming. The sum is touched after the whole
// text has been read, so a bad character at the end adds nothing.
void DecimalSum::addChars(std::string_view plain)
{
    bool negative = false;
    std::size_t i = 0;
    if (i < plain.size() && (plain[i] == '-' || plain[i] == '+')) {
        negative = plain[i] == '-';
        ++i;
    }
    // The digits without the point; a longer text (a huge value) goes through a string.
    char buffer[512];
    std::string longer;
    char *digits = buffer;
    if (plain.size() > sizeof buffer) {
        longer.resize(plain.size());
        digits = longer.data();
    }
    std::size_t count = 0;
    int scale = 0;
    bool point = false;
    for (; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c >= '0' && c <= '9') {
            digits[count++] = c;
            if (point)
                ++scale;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return;
        }
    }
    if (count > 0)
        addDigits(negative, std::string_view(digits, count), scale);
}


// Brings both numbers to the finer scale: 125 at scale 1 plus 3 at scale 3 gives 12503 at scale 3,
// or 12.503. On false the sum is unchanged, so the caller can add the same value another way.
bool DecimalSum::addUnits(__int128 value, int scale)
{
    if (m_spilled)
        return false;
    const int target = std::max(m_scale, scale);
    if (target > kUnitScale)
        return false;
    const __int128 limit = power10(kUnitDigits);
    const __int128 magnitude = m_units < 0 ? -m_units : m_units;
    const __int128 added = value < 0 ? -value : value;
    // Tested before multiplying, so that each product stays below 10^36 and their sum cannot
    // overflow 128 bits.
    if (magnitude >= power10(kUnitDigits - (target - m_scale)) || added >= power10(kUnitDigits - (target - scale)))
        return false;
    const __int128 sum = m_units * power10(target - m_scale) + value * power10(target - scale);
    if (sum <= -limit || sum >= limit)
        return false;
    m_units = sum;
    m_scale = target;
    return true;
}

void DecimalSum::addDigits(bool negative, std::string_view digits, int scale)
{
    if (!m_spilled) {
        // Leading zeros do not count towards the limit; what passes is below 10^36 and fits
        // `value`.
        if (significantLength(digits) <= std::size_t(kUnitDigits) && scale <= kUnitScale) {
            __int128 value = 0;
            for (char c : digits)
                value = value * 10 + (c - '0');
            if (addUnits(negative ? -value : value, scale))
                return;
        }
        spill();
    }
    // Both to one scale and one length.
    std::string a = m_digits;
    std::string b(digits);
    const int scaleOut = std::max(m_scale, scale);
    a.append(std::size_t(scaleOut - m_scale), '0');
    b.append(std::size_t(scaleOut - scale), '0');
    // The extra place takes the last carry: 9.5 + 0.75 is added as 0950 + 0075 = 1025 at scale 2.
    const std::size_t length = std::max(a.size(), b.size()) + 1;
    a.insert(0, length - a.size(), '0');
    b.insert(0, length - b.size(), '0');

    std::string out(length, '0');
    bool outNegative = m_negative;
    if (m_negative == negative) {
        int carry = 0;
        for (std::size_t i = length; i-- > 0;) {
            const int s = (a[i] - '0') + (b[i] - '0') + carry;
            out[i] = char('0' + s % 10);
            carry = s / 10;
        }
    } else {
        // The smaller magnitude from the larger; the larger one's sign.
        if (a < b) {
            // Equal lengths and scales make the text comparison a numeric one. With the larger
            // number in `a`, no borrow is left at the end.
            std::swap(a, b);
            outNegative = negative;
        }
        int borrow = 0;
        for (std::size_t i = length; i-- > 0;) {
            int s = (a[i] - '0') - (b[i] - '0') - borrow;
            borrow = s < 0 ? 1 : 0;
            if (s < 0)
                s += 10;
            out[i] = char('0' + s);
        }
    }
    int outScale = scaleOut;
    normalise(outNegative, out, outScale);
    m_negative = outNegative;
    m_digits = out;
    m_scale = outScale;
}

// Runs once per sum, since the flag is not cleared again; from then on m_units is no longer read.
void DecimalSum::spill()
{
    m_spilled = true;
    m_negative = m_units < 0;
    __int128 magnitude = m_negative ? -m_units : m_units;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    // Small sums need zeros in front: 5 units at scale 4 become 00005, which reads 0.0005.
    if (digits.size() <= std::size_t(m_scale))
        digits.insert(0, std::size_t(m_scale) + 1 - digits.size(), '0');
    normalise(m_negative, digits, m_scale);
    m_digits = digits;
}

QString DecimalSum::text() const
{
    if (m_spilled)
        return textOf(m_negative, m_digits, m_scale);
    // Spilling a copy leaves the running sum in its integer form, so further additions stay on the
    // quick path.
    DecimalSum copy = *this;
    copy.spill();
    return textOf(copy.m_negative, copy.m_digits, copy.m_scale);
}
