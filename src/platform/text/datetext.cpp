#include "datetext.h"

#include <QRegularExpression>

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
    return QString::asprintf("%04d-%02d", d.year(), d.month());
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

std::optional<QDate> parseDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T].*)?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QString> normaliseMonth(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})\s*$)"));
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

} // namespace DateText
