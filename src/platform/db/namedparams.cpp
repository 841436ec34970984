/*
 * Scans a statement once from left to right, copying quoted stretches whole and putting a question
 * mark for each named parameter while its name joins a list. That list later drives the lookup of
 * values, so the binds fit only the text made in the same pass. Refusals are thrown and carry the
 * statement.
 */
#include "namedparams.h"

#include "dberror.h"

using namespace Qt::StringLiterals;

namespace {

bool isWordStart(QChar c)
{
    // A digit cannot start a name, so the colon in 12:30 is copied as plain text.
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() > 127;
}

bool isWordPart(QChar c)
{
    return isWordStart(c) || c.isDigit() || c == QLatin1Char('$');
}

[[noreturn]] void refuse(const QString &why, const QString &sql)
{
    throw SqlRefused(u"SQL refused"_s, why, sql);
}

} // namespace

PositionalSql toPositional(const QString &sql)
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // Copied through to its closing mark; a doubled quote stands for itself.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    refuse(c == QLatin1Char('\'') ? u"语句中的单引号没有结束，没有执行。"_s
                                                  : u"语句中的名称没有结束，没有执行。"_s,
                           sql);
                if (sql.at(j) == close) {
                    // In 'it''s' the scan steps over both inner quotes and goes on; a bracketed
                    // name has no such doubling and ends at its first ].
                    if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.sql += QStringView(sql).mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('?'))
            refuse(u"含有命名参数的语句不能同时含有“?”，没有执行。"_s, sql);
        // Must come before the test for a name: in x::int the second colon would otherwise start a
        // parameter called int.
        if (c == QLatin1Char(':') && i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
            out.sql += QLatin1String("::");
            i += 2;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && isWordStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isWordPart(sql.at(j)))
                ++j;
            out.names.append(sql.mid(i + 1, j - i - 1));
            if (!out.sql.isEmpty() && isWordPart(out.sql.back()))
                out.sql += QLatin1Char(' ');
            out.sql += QLatin1Char('?');
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

QVariantList PositionalSql::binds(const QHash<QString, QVariant> &values) const
{
    QVariantList out;
    out.reserve(names.size());
    // A repeated name is looked up again for each of its places. A null stored under the name
    // counts as a value, and entries the statement never names are ignored.
    for (const QString &name : names) {
        const auto found = values.constFind(name);
        if (found == values.constEnd())
            refuse(u"参数 :"_s + name + u" 没有值，没有执行。"_s, sql);
        out.append(found.value());
    }
    return out;
}

QHash<QString, QVariant> numberedValues(const QString &prefix, const QVariantList &values)
{
    QHash<QString, QVariant> out;
    for (qsizetype i = 0; i < values.size(); ++i)
        out.insert(prefix + QString::number(i), values.at(i));
    return out;
}
