#include "textutil.h"

#include <QLocale>

#include <charconv>
#include <cmath>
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

double roundedToScale(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0)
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
    if (point == std::string_view::npos || digits.size() - point - 1 <= size_t(decimals))
        return value;
    // The kept digits, as one whole number of units of the last kept place.
    const bool negative = digits.front() == '-';
    std::string kept(digits.substr(negative ? 1 : 0, point - (negative ? 1 : 0)));
    kept.append(digits.substr(point + 1, size_t(decimals)));
    if (digits.at(point + 1 + size_t(decimals)) >= '5') {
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
    return negative ? -n : n;
}

QString decimalPattern(int decimals)
{
    if (decimals < 0 || decimals > 6)
        return {};
    return decimals == 0 ? u"0"_s : u"0."_s + QString(decimals, QLatin1Char('0'));
}
