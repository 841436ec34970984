#include "sqldialect.h"

#include "../text/clock.h"
#include "../text/datetext.h"
#include "schema.h"

QString SqlDialect::today() const
{
    return dateLiteral(DateText::date(Clock::today()));
}

QString SqlDialect::boolLiteral(bool value) const
{
    if (m_engine == Engine::Postgres)
        return value ? QStringLiteral("true") : QStringLiteral("false");
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString SqlDialect::round(const QString &expr, int decimals) const
{
    return QStringLiteral("round(%1,%2)").arg(expr, QString::number(decimals));
}

QString SqlDialect::storedNumber(const QString &expr, int scale) const
{
    if (m_engine == Engine::Postgres)
        return expr;
    return QStringLiteral("korvan_stored(") + expr + QLatin1Char(',') + QString::number(scale) + QLatin1Char(')');
}

QString SqlDialect::readBack(const QString &expr, int scale) const
{
    if (m_engine == Engine::Postgres)
        return QStringLiteral("cast(") + expr + QStringLiteral(" as numeric(%1,%2))").arg(kDecimalPrecision).arg(scale);
    return QStringLiteral("cast(") + storedNumber(expr, scale) + QStringLiteral(" as real)");
}

QString SqlDialect::outOfRange(const QString &expr, int scale) const
{
    // abs() of an infinite value on the local file is no smaller than the
    // bound either.
    const QString bound = QLatin1Char('1') + QString(kDecimalPrecision - scale, QLatin1Char('0'));
    return QStringLiteral("not (abs(") + expr + QStringLiteral(")<") + bound + QLatin1Char(')');
}

QString SqlDialect::orderNullsSmallest(const QString &expr, bool descending) const
{
    return descending ? expr + QStringLiteral(" desc nulls last") : expr + QStringLiteral(" asc nulls first");
}

QString SqlDialect::selectJsonRows(const QString &table, const QList<JsonColumn> &columns) const
{
    const bool pg = m_engine == Engine::Postgres;
    QStringList values;
    values.reserve(columns.size());
    for (const JsonColumn &c : columns) {
        if (!c.fromJson)
            values.append(QStringLiteral("?"));
        else if (pg)
            values.append(QStringLiteral("j.[") + c.name + QLatin1Char(']'));
        else
            // A member named in a JSON path is quoted: the names hold any character but '"'.
            values.append(QStringLiteral("json_extract(j.value,'$.\"") + QString(c.name).replace(QLatin1Char('\''), QLatin1String("''"))
                          + QStringLiteral("\"')"));
    }
    // The server reads each member as the column's own type from its text,
    // as it reads a bound value.
    const QString rows = pg ? QStringLiteral("json_populate_recordset(cast(null as [%1]),cast(? as json)) with ordinality as j").arg(table)
                            : QStringLiteral("json_each(?) as j");
    return QStringLiteral("select %1 from %2 order by %3")
        .arg(values.join(QLatin1Char(',')), rows, pg ? QStringLiteral("j.ordinality") : QStringLiteral("j.key"));
}
