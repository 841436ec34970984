#include "condition.h"
#include "platform/text/textutil.h"

#include "frame/scope.h"

#include "platform/db/sqlliteral.h"
#include "platform/text/storabletext.h"

#include <QRegularExpression>

namespace cond {

const QString kAnd = QStringLiteral("并且");
const QString kOr = QStringLiteral("或者");
const QString kLike = QStringLiteral("模糊匹配");
const QString kAscending = QStringLiteral("升序");
const QString kDescending = QStringLiteral("降序");

QStringList textOperators()
{
    return {QStringLiteral("="), QStringLiteral("<>"), kLike};
}

QStringList numberOperators()
{
    return {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"),
            QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<=")};
}

QString columnRef(const QString &column)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[^\W\d]\w*$)"), QRegularExpression::UseUnicodePropertiesOption);
    if (plain.match(column).hasMatch())
        return column;
    return QLatin1Char('[') + column + QLatin1Char(']');
}

QString textFragment(const QString &column, const QString &op, const QString &value, DepartmentRule rule)
{
    const QString c = columnRef(column);
    if (op == kLike)
        return c + QStringLiteral(" like ") + sqlQuote(QLatin1Char('%') + value + QLatin1Char('%'));
    if (rule == DepartmentRule::Path) {
        // The department itself or a path continuing it after "\"; left()
        // counts characters on both engines.
        const QString below = value + QLatin1Char('\\');
        const QString within = QStringLiteral("(%1=%2 or left(%1,%3)=%4)")
                                   .arg(c, sqlQuote(value), QString::number(codePointCount(below)), sqlQuote(below));
        return op == QLatin1String("<>") ? QStringLiteral("not ") + within : within;
    }
    return c + op + sqlQuote(value);
}

QString numberFragment(const QString &column, const QString &op, const QString &value)
{
    return columnRef(column) + op + value.trimmed();
}

QString dateFragment(const QString &column, const QString &op, const QDate &date)
{
    return columnRef(column) + op + sqlQuote(date.toString(QStringLiteral("yyyy-MM-dd")));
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
            text += rows.at(i - 1).join == kAnd ? QStringLiteral(" and ") : QStringLiteral(" or ");
        text += rows.at(i).sql;
    }
    return text;
}

QStringList sortDisplay(const QList<SortEntry> &entries)
{
    QStringList out;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const SortEntry &e = entries.at(i);
        out.append((i > 0 ? QStringLiteral(",") : QString()) + e.column + (e.descending ? QStringLiteral(" desc") : QString()));
    }
    return out;
}

QString orderBy(const QList<SortEntry> &entries)
{
    if (entries.isEmpty())
        return {};
    QStringList parts;
    for (const SortEntry &e : entries)
        parts.append(QLatin1Char('[') + e.column + QLatin1Char(']') + (e.descending ? QStringLiteral(" desc") : QString()));
    return QStringLiteral(" order by ") + parts.join(QLatin1Char(','));
}

expr::Options conditionOptions(const QStringList &columns)
{
    expr::Options o;
    o.subject = QStringLiteral("查询条件");
    o.result = expr::Type::Condition;
    if (!columns.isEmpty()) {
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
    return QStringLiteral("where (") + expr::conditionSql(condition, options) + QStringLiteral(") and ")
        + scopeCondition(depRight);
}

QString bareCondition(const QString &condition, const expr::Options &options)
{
    return QLatin1Char('(') + expr::conditionSql(condition, options) + QLatin1Char(')');
}

} // namespace cond
