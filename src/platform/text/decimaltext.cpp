#include "decimaltext.h"

#include "textutil.h"

#include <algorithm>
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
    while (scale > 0 && digits.back() == '0') {
        digits.pop_back();
        --scale;
    }
    const std::size_t integer = digits.size() - std::size_t(scale);
    std::size_t first = 0;
    while (first + 1 < integer && digits[first] == '0')
        ++first;
    if (integer == 0)
        digits.insert(digits.begin(), '0');
    else
        digits.erase(0, first);
    if (digits.find_first_not_of('0') == std::string::npos)
        negative = false;
}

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
    char text[512];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return {};
    Digits d;
    parsePlain(QString::fromLatin1(text, qsizetype(written.ptr - text)), d);
    normalise(d.negative, d.digits, d.scale);
    return textOf(d.negative, d.digits, d.scale);
}

QString cellDecimal(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return shortestDecimal(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return value.toString();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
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
    if (decimals >= 0 && d.scale > decimals) {
        const bool up = d.digits[d.digits.size() - std::size_t(d.scale - decimals)] >= '5';
        d.digits.resize(d.digits.size() - std::size_t(d.scale - decimals));
        d.scale = decimals;
        if (up) {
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
    return integer == 1 && d.digits.front() == '0' ? 0 : integer;
}

void DecimalSum::add(const QVariant &value)
{
    const QString text = cellDecimal(value);
    if (!text.isEmpty())
        addText(text);
}

void DecimalSum::addText(const QString &plain)
{
    Digits d;
    if (!parsePlain(plain, d))
        return;
    // Both to one scale and one length.
    std::string a = m_digits;
    std::string b = d.digits;
    const int scale = std::max(m_scale, d.scale);
    a.append(std::size_t(scale - m_scale), '0');
    b.append(std::size_t(scale - d.scale), '0');
    const std::size_t length = std::max(a.size(), b.size()) + 1;
    a.insert(0, length - a.size(), '0');
    b.insert(0, length - b.size(), '0');

    std::string out(length, '0');
    bool negative = m_negative;
    if (m_negative == d.negative) {
        int carry = 0;
        for (std::size_t i = length; i-- > 0;) {
            const int s = (a[i] - '0') + (b[i] - '0') + carry;
            out[i] = char('0' + s % 10);
            carry = s / 10;
        }
    } else {
        // The smaller magnitude from the larger; the larger one's sign.
        if (a < b) {
            std::swap(a, b);
            negative = d.negative;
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
    int outScale = scale;
    normalise(negative, out, outScale);
    m_negative = negative;
    m_digits = out;
    m_scale = outScale;
}

QString DecimalSum::text() const
{
    return textOf(m_negative, m_digits, m_scale);
}
