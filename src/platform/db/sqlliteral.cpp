#include "sqlliteral.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

QString sqlQuote(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString sqlNumber(double value)
{
    if (!std::isfinite(value) || value == 0)
        return u"0"_s;
    const QString text = QString::number(std::abs(value), 'f', QLocale::FloatingPointShortest);
    return value < 0 ? u"(-"_s + text + u")"_s : text;
}

QString sqlColumnList(const QStringList &columns)
{
    QStringList out;
    out.reserve(columns.size());
    for (const QString &c : columns)
        out.append(QLatin1Char('[') + c + QLatin1Char(']'));
    return out.join(QLatin1Char(','));
}

QString sqlPlaceholders(qsizetype count)
{
    return QStringList(count, u"?"_s).join(QLatin1Char(','));
}
