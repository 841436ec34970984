#include "datetext.h"

#include <QRegularExpression>

namespace DateText {

QString date(const QDate &d)
{
    if (!d.isValid())
        return {};
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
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

QVariant fromVariant(const QVariant &value)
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
