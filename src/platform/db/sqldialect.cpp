/*
 * Builds SQL fragments as strings and runs nothing itself; the one state behind the choices is the
 * engine given to the constructor. Callers splice a fragment into a larger statement and bind its
 * question marks in the order they appear. Expressions go in as they are given, so quoting is the
 * caller's part. The local file's number fragments call functions that registerSqliteFunctions
 * adds, so these must be registered on the connection first.
 */
#include "sqldialect.h"

#include "../text/clock.h"
#include "../text/datetext.h"
#include "schema.h"

using namespace Qt::StringLiterals;

QString SqlDialect::today() const
{
    return dateLiteral(DateText::date(Clock::today()));
}

QString SqlDialect::boolLiteral(bool value) const
{
    if (m_engine == Engine::Postgres)
        return value ? u"true"_s : u"false"_s;
    return value ? u"1"_s : u"0"_s;
}

QString SqlDialect::round(const QString &expr, int decimals) const
{
    return u"round(%1,%2)"_s.arg(expr, QString::number(decimals));
}

QString SqlDialect::storedNumber(const QString &expr, int scale) const
{
    if (m_engine == Engine::Postgres)
        return expr;
    // The name and the two arguments must match the registration in sqlitefunctions.cpp. A price
    // with scale 2 becomes korvan_stored(price,2).
    return u"korvan_stored("_s + expr + QLatin1Char(',') + QString::number(scale) + QLatin1Char(')');
}

QString SqlDialect::readBack(const QString &expr, int scale) const
{
    if (m_engine == Engine::Postgres)
        return u"cast("_s + expr + u" as numeric(%1,%2))"_s.arg(kDecimalPrecision).arg(scale);
    // korvan_stored hands a whole number back as an integer; the cast makes 7 into 7.0, so that
    // dividing by 2 gives 3.5 and not 3.
    return u"cast("_s + storedNumber(expr, scale) + u" as real)"_s;
}

QString SqlDialect::differs(const QString &a, const QString &b) const
{
    return a + (m_engine == Engine::Postgres ? u" is distinct from "_s : u" is not "_s) + b;
}

QString SqlDialect::changedRowsOnServer(const QStringList &differences) const
{
    if (m_engine != Engine::Postgres || differences.isEmpty())
        return {};
    // Starts with "and", so the statement must already have a condition before it. The parentheses
    // keep the "or" terms from escaping that condition.
    return u" and ("_s + differences.join(u" or "_s) + u")"_s;
}

QString SqlDialect::lookupPerRow() const
{
    return m_engine == Engine::Postgres ? u" offset 0"_s : QString();
}

QString SqlDialect::outOfRange(const QString &expr, int scale) const
{
    // abs() of an infinite value on the local file is no smaller than the
    // bound either.
    const QString bound = QLatin1Char('1') + QString(kDecimalPrecision - scale, QLatin1Char('0'));
    // Scale 4 gives a 1 and 15 zeros as the bound. For Null the comparison and its negation are
    // both Null, so the row is not selected.
    return u"not (abs("_s + expr + u")<"_s + bound + QLatin1Char(')');
}

QString SqlDialect::orderNullsSmallest(const QString &expr, bool descending) const
{
    return descending ? expr + u" desc nulls last"_s : expr + u" asc nulls first"_s;
}

QString SqlDialect::jsonRowsOf(const QString &table, const QStringList &columns, const QString &alias) const
{
    if (m_engine == Engine::Postgres)
        return u"json_populate_recordset(cast(null as [%1]),cast(? as json)) with ordinality as %2"_s.arg(table, alias);
    QStringList values;
    values.reserve(columns.size() + 1);
    for (const QString &c : columns)
        // A member named in a JSON path is quoted: the names hold any character but '"'.
        values.append(u"json_extract(value,'$.\""_s + QString(c).replace(QLatin1Char('\''), QLatin1String("''")) + u"\"') as ["_s
                      + c + QLatin1Char(']'));
    // json_each counts array elements from 0 and the server's ordinality from 1, so only the order
    // agrees between engines, not the number.
    values.append(u"key as [ordinality]"_s);
    return u"(select %1 from json_each(?)) as %2"_s.arg(values.join(QLatin1Char(',')), alias);
}

QString SqlDialect::jsonTexts(const QString &alias) const
{
    return m_engine == Engine::Postgres ? u"json_array_elements_text(cast(? as json)) as %1(value)"_s.arg(alias)
                                        : u"json_each(?) as %1"_s.arg(alias);
}

QString SqlDialect::forUpdateOf(const QString &alias) const
{
    return m_engine == Engine::Postgres ? u" for update of "_s + alias : QString();
}

QString SqlDialect::selectJsonRows(const QString &table, const QList<JsonColumn> &columns) const
{
    const bool pg = m_engine == Engine::Postgres;
    QStringList values;
    values.reserve(columns.size());
    for (const JsonColumn &c : columns) {
        if (!c.fromJson)
            values.append(u"?"_s);
        else if (pg)
            values.append(u"j.["_s + c.name + QLatin1Char(']'));
        else
            // A member named in a JSON path is quoted: the names hold any character but '"'.
            values.append(u"json_extract(j.value,'$.\""_s + QString(c.name).replace(QLatin1Char('\''), QLatin1String("''"))
                          + u"\"')"_s);
    }
    // The server reads each member as the column's own type from its text,
    // as it reads a bound value.
    const QString rows = pg ? u"json_populate_recordset(cast(null as [%1]),cast(? as json)) with ordinality as j"_s.arg(table)
                            : u"json_each(?) as j"_s;
    // Shared placeholders stand in the select list, ahead of the array's own in the FROM item,
    // which is why the array is bound last.
    return u"select %1 from %2 order by %3"_s
        .arg(values.join(QLatin1Char(',')), rows, pg ? u"j.ordinality"_s : u"j.key"_s);
}
