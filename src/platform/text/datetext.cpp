#include "datetext.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace DateText {

namespace {

// Writes `value` as `width` decimal digits, zero-padded.
void putDigits(QChar *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
}

} // namespace

// Written by hand rather than through asprintf: every date a list reads from
// the server passes through here.
QString date(const QDate &d)
{
    if (!d.isValid())
        return {};
    int year = 0;
    int month = 0;
    int day = 0;
    d.getDate(&year, &month, &day);
    if (year < 0 || year > 9999)
        return QString::asprintf("%04d-%02d-%02d", year, month, day);
    QString text(10, Qt::Uninitialized);
    QChar *p = text.data();
    putDigits(p, year, 4);
    p[4] = QLatin1Char('-');
    putDigits(p + 5, month, 2);
    p[7] = QLatin1Char('-');
    putDigits(p + 8, day, 2);
    return text;
}

QString month(const QDate &d)
{
    if (!d.isValid())
        return {};
    int year = 0;
    int month = 0;
    d.getDate(&year, &month, nullptr);
    if (year < 0 || year > 9999)
        return QString::asprintf("%04d-%02d", year, month);
    QString text(7, Qt::Uninitialized);
    QChar *p = text.data();
    putDigits(p, year, 4);
    p[4] = QLatin1Char('-');
    putDigits(p + 5, month, 2);
    return text;
}

QString stamp(const QDateTime &t)
{
    if (!t.isValid())
        return {};
    const QTime tm = t.time();
    return date(t.date()) + QString::asprintf(" %02d:%02d:%02d", tm.hour(), tm.minute(), tm.second());
}

QString minute(const QDateTime &t)
{
    if (!t.isValid())
        return {};
    const QTime tm = t.time();
    return date(t.date()) + QString::asprintf(" %02d:%02d", tm.hour(), tm.minute());
}

namespace {

// Reads a date by hand: every date a record set saves or derives passes
// through here. Accepts leading white space, 'yyyy-M-d' (one or two digits
// for month and day) and, after a space or a 'T', a time part on the same
// line. With `typed` it also takes the forms people type: '/' or '.' in
// place of '-' ("1990/3/7", "1990.3.7"), "1990年3月7日", and white space
// after the date.
std::optional<QDate> scanDate(const QString &text, bool typed)
{
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    const auto isSpace = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || (u >= u'\t' && u <= u'\r');
    };
    const auto isDigit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    // Up to `most` ASCII digits, at least one; -1 when there is none.
    const auto number = [&](int least, int most) {
        int value = 0;
        int n = 0;
        while (n < most && p < end && isDigit(*p)) {
            value = value * 10 + (p->unicode() - u'0');
            ++p;
            ++n;
        }
        return n >= least ? value : -1;
    };
    while (p < end && isSpace(*p))
        ++p;
    const int year = number(4, 4);
    if (year < 0 || p == end)
        return std::nullopt;
    // The separator after the year decides the one after the month.
    const char16_t first = p->unicode();
    char16_t second = first;
    if (first == u'年')
        second = u'月';
    else if (first != u'-' && !(typed && (first == u'/' || first == u'.')))
        return std::nullopt;
    if (first == u'年' && !typed)
        return std::nullopt;
    ++p;
    const int month = number(1, 2);
    if (month < 0 || p == end || (p++)->unicode() != second)
        return std::nullopt;
    const int day = number(1, 2);
    if (day < 0)
        return std::nullopt;
    if (first == u'年' && p < end && p->unicode() == u'日')
        ++p;
    if (typed) {
        const QChar *rest = p;
        while (rest < end && isSpace(*rest))
            ++rest;
        if (rest == end)
            p = end;
    }
    if (p < end) {
        // A time part runs to the end of the line; one closing line break is allowed.
        if (*p == QLatin1Char('\n')) {
            if (p + 1 != end)
                return std::nullopt;
        } else if (*p == QLatin1Char(' ') || *p == QLatin1Char('T')) {
            const QChar *lineBreak = std::find(p, end, QLatin1Char('\n'));
            if (lineBreak != end && lineBreak + 1 != end)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace

std::optional<QDate> parseDate(const QString &text)
{
    return scanDate(text, false);
}

std::optional<QDate> parseTypedDate(const QString &text)
{
    return scanDate(text, true);
}

std::optional<QDate> serialDate(double serial, bool date1904)
{
    // Days from 1 (1900-01-01, or 1904-01-02) up to 9999-12-31.
    if (!std::isfinite(serial) || serial < (date1904 ? 0.0 : 1.0) || serial >= 2958466.0)
        return std::nullopt;
    qint64 days = static_cast<qint64>(std::floor(serial));
    if (date1904)
        return QDate(1904, 1, 1).addDays(days);
    // Excel counts 1900-02-29 (serial 60) as a day; serials before it are
    // one day later than a count from 1899-12-30 gives.
    if (days < 60)
        ++days;
    return QDate(1899, 12, 30).addDays(days);
}

std::optional<QString> normaliseMonth(const QString &text)
{
    static const QRegularExpression re(uR"(^\s*(\d{4})-(\d{1,2})\s*$)"_s);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int mo = m.captured(2).toInt();
    if (mo < 1 || mo > 12)
        return std::nullopt;
    return QString::asprintf("%04d-%02d", m.captured(1).toInt(), mo);
}

QVariant fromVariant(QVariant value)
{
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return date(value.toDate());
    case QMetaType::QDateTime:
        return stamp(value.toDateTime());
    default:
        return value;
    }
}

std::optional<QString> periodProblem(const QString &startName, const QVariant &start, const QString &endName,
                                     const QVariant &end)
{
    const auto asDate = [](const QVariant &v) -> std::optional<QDate> {
        const QVariant text = fromVariant(v);
        return text.isNull() ? std::nullopt : parseDate(text.toString());
    };
    const std::optional<QDate> from = asDate(start);
    const std::optional<QDate> to = asDate(end);
    if (from && to && *to < *from)
        return u"【%1】不能早于【%2】！"_s.arg(endName, startName);
    return std::nullopt;
}

} // namespace DateText
