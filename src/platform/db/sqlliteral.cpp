/*
 * Builds fragments of SQL text from values, column names and counts, without touching a database;
 * of its functions, sqlQuote refuses some input by throwing.
 */
#include "sqlliteral.h"

#include "dberror.h"
#include "platform/text/storabletext.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

QString sqlQuote(const QString &value)
{
    if (const std::optional<FaultyCharacter> faulty = firstFaultyCharacter(value, true))
        throw DbError(u"quote a text"_s, u"文字“"_s + visibleText(value) + u"”含有不能写入数据库的"_s
                                             + faultyCharacterName(*faulty) + u"，操作没有执行！"_s);
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString sqlNumber(double value)
{
    // NaN and the infinities would otherwise be printed as words, which are no SQL numbers.
    if (!std::isfinite(value) || value == 0)
        return u"0"_s;
    // Format 'f' keeps exponents out, and the sign is added by hand: -2.5 gives (-2.5).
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
    // A count of 0 gives an empty text.
    return QStringList(count, u"?"_s).join(QLatin1Char(','));
}
