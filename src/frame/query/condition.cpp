/*
 * Builds SQL text for query conditions: one fragment per field, operator and value, then fragments
 * joined into a condition and sort entries into an order by clause. The condition text finally
 * passes through the expression grammar, which emits it again under the options made here, and is
 * wrapped in parentheses with or without the department scope. The functions keep no state between
 * calls.
 */
#include "condition.h"
#include "platform/text/textutil.h"

#include "frame/scope.h"

#include "platform/db/sqlliteral.h"
#include "platform/text/storabletext.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace cond {

const QString kAnd = u"并且"_s;
const QString kOr = u"或者"_s;
const QString kLike = u"模糊匹配"_s;
const QString kAscending = u"升序"_s;
const QString kDescending = u"降序"_s;

QStringList textOperators()
{
    return {u"="_s, u"<>"_s, kLike};
}

QStringList numberOperators()
{
    return {u"="_s, u"<>"_s, u">"_s,
            u">="_s, u"<"_s, u"<="_s};
}

QString columnRef(const QString &column)
{
    // Unicode properties let \w match Chinese characters, so 性别 stays bare, while a name with a
    // leading digit, a blank or a hyphen gets brackets.
    static const QRegularExpression plain(uR"(^[^\W\d]\w*$)"_s, QRegularExpression::UseUnicodePropertiesOption);
    if (plain.match(column).hasMatch())
        return column;
    return QLatin1Char('[') + column + QLatin1Char(']');
}

QString textFragment(const QString &column, const QString &op, const QString &value, DepartmentRule rule)
{
    const QString c = columnRef(column);
    if (op == kLike)
        return c + u" like "_s + sqlQuote(QLatin1Char('%') + value + QLatin1Char('%'));
    if (rule == DepartmentRule::Path) {
        // The department itself or a path continuing it after "\"; left()
        // counts characters on both engines.
        const QString below = value + QLatin1Char('\\');
        // The four arguments go in with one arg() call, so a "%1" inside the value is not taken
        // for a placeholder.
        const QString within = u"(%1=%2 or left(%1,%3)=%4)"_s
                                   .arg(c, sqlQuote(value), QString::number(codePointCount(below)), sqlQuote(below));
        return op == QLatin1String("<>") ? u"not "_s + within : within;
    }
    return c + op + sqlQuote(value);
}

QString numberFragment(const QString &column, const QString &op, const QString &value)
{
    // The value enters the SQL unquoted, so the caller must have passed it through isNumber first.
    return columnRef(column) + op + value.trimmed();
}

QString dateFragment(const QString &column, const QString &op, const QDate &date)
{
    return columnRef(column) + op + sqlQuote(date.toString(u"yyyy-MM-dd"_s));
}

bool isNumber(const QString &value)
{
    return plainNumber(value).has_value();
}

QString joinRows(const QList<CondRow> &rows)
{
    QString text;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            text += rows.at(i - 1).join == kAnd ? u" and "_s : u" or "_s;
        text += rows.at(i).sql;
    }
    return text;
}

QStringList sortDisplay(const QList<SortEntry> &entries)
{
    QStringList out;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const SortEntry &e = entries.at(i);
        out.append((i > 0 ? u","_s : QString()) + e.column + (e.descending ? u" desc"_s : QString()));
    }
    return out;
}

QString orderBy(const QList<SortEntry> &entries)
{
    if (entries.isEmpty())
        return {};
    QStringList parts;
    for (const SortEntry &e : entries)
        parts.append(QLatin1Char('[') + e.column + QLatin1Char(']') + (e.descending ? u" desc"_s : QString()));
    return u" order by "_s + parts.join(QLatin1Char(','));
}

expr::Options conditionOptions(const QStringList &columns)
{
    expr::Options o;
    o.subject = u"查询条件"_s;
    o.result = expr::Type::Condition;
    // A division by zero gives 0 and a quotient is exact on both engines,
    // as in formulas: the server would stop the query with an error where
    // the local file gives Null, and each engine cuts integers differently.
    o.emitDivision = expr::safeDivision;
    if (!columns.isEmpty()) {
        // The list is captured by copy because the returned options outlive the parameter.
        o.resolveName = [columns](const QString &name) -> std::optional<QString> {
            for (const QString &c : columns) {
                if (c.compare(name, Qt::CaseInsensitive) == 0)
                    return c;
            }
            return std::nullopt;
        };
    }
    return o;
}

QString scopedWhere(const QString &condition, const QString &depRight, const expr::Options &options)
{
    // Without the parentheses, "a or b and scope" would apply the scope to b alone and let rows
    // matching a through from other departments.
    return u"where ("_s + expr::conditionSql(condition, options) + u") and "_s
        + scopeCondition(depRight);
}

QString bareCondition(const QString &condition, const expr::Options &options)
{
    return QLatin1Char('(') + expr::conditionSql(condition, options) + QLatin1Char(')');
}

} // namespace cond
