#include "sheetquery.h"

#include "frame/dialogs/newMonthDlg.h"
#include "frame/scope.h"

#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/expr/expr.h"
#include "platform/expr/formularefused.h"

namespace {

QString itemWhere(const SheetQuerySpec &spec, const QString &condition)
{
    QStringList parts;
    if (!condition.isEmpty())
        parts << condition;
    if (!spec.itemCondition.isEmpty())
        parts << QLatin1Char('(') + spec.itemCondition + QLatin1Char(')');
    return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

QString extra(const SheetQuerySpec &spec)
{
    return spec.extraCondition.isEmpty() ? QString() : QStringLiteral(" and (") + spec.extraCondition + QLatin1Char(')');
}

// The column of item number `number`, when the sheet has it.
std::optional<QString> columnOfNumber(const SheetQuerySpec &spec, const QVariant &number)
{
    if (number.isNull() || !spec.resolveColumn)
        return std::nullopt;
    return spec.resolveColumn(spec.prefix + QString::number(number.toInt()));
}

// The rows of the sheet the update reaches: the caller's where clause,
// without the locked rows.
int update(Db &db, const SheetQuerySpec &spec, const SheetBatch::Assignments &rows, const QString &where,
           const QString &purpose)
{
    if (rows.isEmpty())
        return 0;
    const SqlDialect &dialect = db.dialect();
    const QString unlocked = QStringLiteral(" and coalesce([锁定],") + dialect.boolLiteral(false) + QStringLiteral(")=")
        + dialect.boolLiteral(false);
    const QString reached = QLatin1Char(' ') + where + unlocked;
    QStringList sets;
    for (const SheetAssignments::Row &r : rows)
        sets << QLatin1Char('[') + r.column + QStringLiteral("]=") + dialect.storedNumber(r.emitted, decimalScale(spec.table, r.column));
    const auto explain = [&] {
        for (const SheetAssignments::Row &r : rows) {
            const int scale = decimalScale(spec.table, r.column);
            if (auto reason = expr::firstOutOfRange(db,
                                                    QStringLiteral("select [员工编号] from [") + spec.table + QLatin1Char(']')
                                                        + reached + QStringLiteral(" and ") + dialect.outOfRange(r.emitted, scale),
                                                    {}, scale))
                throw RowRefused(QStringLiteral("修改内容【") + r.item + QStringLiteral("】") + *reason
                                 + QStringLiteral("，没有修改任何数据！"));
        }
    };
    Transaction tx(db);
    const int changed = execExplained(db, QStringLiteral("update [") + spec.table + QStringLiteral("] set ")
                                              + sets.join(QLatin1Char(',')) + reached,
                                      {}, purpose, explain);
    tx.commit();
    return changed;
}

} // namespace

namespace SheetQuery {

QStringList itemNames(Db &db, const SheetQuerySpec &spec)
{
    const Rows rows = db.query(QStringLiteral("select [序号],[%1] from [%2]").arg(spec.itemColumn, spec.itemTable)
                                   + itemWhere(spec, {}) + QStringLiteral(" order by [序号]"),
                               {}, QStringLiteral("read the items of the sheet"));
    QStringList names;
    for (const QVariantList &r : rows.data) {
        if (columnOfNumber(spec, r.at(0)))
            names << r.at(1).toString();
    }
    return names;
}

std::optional<QString> itemColumn(Db &db, const SheetQuerySpec &spec, const QString &name)
{
    const QVariant number = db.scalar(QStringLiteral("select [序号] from [%1]").arg(spec.itemTable)
                                          + itemWhere(spec, QStringLiteral("[%1]=?").arg(spec.itemColumn))
                                          + QStringLiteral(" order by [序号]"),
                                      {name}, QStringLiteral("look up an item of the sheet"));
    if (!number.isValid())
        return std::nullopt;
    return columnOfNumber(spec, number);
}

std::variant<QueryRefusal, AcceptedQuery> accept(const ConditionList &conditions, const MonthRange &range,
                                                 const QString &depRight, const SheetQuerySpec &spec)
{
    using F = QueryRefusal::Focus;
    if (conditions.isEmpty())
        return QueryRefusal{QStringLiteral("查询条件不能为空！"), Prompt::Icon::Exclamation, F::FieldList};
    const auto refused = [](MonthEntry::Step step, F yearBox, F monthBox) {
        return QueryRefusal{MonthEntry::message(step), Prompt::Icon::Information,
                            step == MonthEntry::Step::NoYear ? yearBox : monthBox};
    };
    const MonthEntry::Verdict from = MonthEntry::check(range.fromYear, range.fromMonth);
    if (from.step != MonthEntry::Step::Ok)
        return refused(from.step, F::FromYear, F::FromMonth);
    const MonthEntry::Verdict to = MonthEntry::check(range.toYear, range.toMonth);
    if (to.step != MonthEntry::Step::Ok)
        return refused(to.step, F::ToYear, F::ToMonth);
    return AcceptedQuery{from.month, to.month, whereStr(conditions.text(), from.month, to.month, depRight, spec)};
}

QString whereStr(const QString &conditions, const QString &fromMonth, const QString &toMonth, const QString &depRight,
                 const SheetQuerySpec &spec)
{
    const QString ranged = QStringLiteral("((") + conditions + QStringLiteral(") and [所属月份] between ") + sqlQuote(fromMonth)
        + QStringLiteral(" and ") + sqlQuote(toMonth) + QLatin1Char(')');
    if (spec.extraCondition.isEmpty())
        return whereDep(depRight) + QStringLiteral(" and ") + ranged;
    // The sheet's own condition binds the whole of it: the scope, then one group.
    return whereDep(depRight) + QStringLiteral(" and (") + ranged + QStringLiteral(" and (") + spec.extraCondition
        + QStringLiteral("))");
}

} // namespace SheetQuery

SheetAssignments::SheetAssignments(SheetQuerySpec spec)
    : m_spec(std::move(spec))
{
}

std::optional<Refusal> SheetAssignments::add(const QString &item, const QString &column, const QString &value)
{
    using F = Refusal::Focus;
    if (item.trimmed().isEmpty() || column.isEmpty())
        return Refusal{QStringLiteral("请选择要修改的字段！"), F::FieldList};
    if (value.trimmed().isEmpty())
        return Refusal{QStringLiteral("请输入要修改的内容！"), F::Value};
    // The value is a formula over the sheet's item columns, re-emitted by the
    // grammar: anything else never reaches the statement.
    QString emitted;
    try {
        const QString subject = QStringLiteral("修改内容【%1】").arg(item.trimmed());
        emitted = expr::parse(value, expr::formulaOptions(subject, m_spec.resolveColumn)).sql();
    } catch (const expr::ExprError &e) {
        return Refusal{e.message(), F::Value};
    }
    const Row row{item.trimmed(), value, column, column + QLatin1Char('=') + emitted, emitted};
    for (Row &r : m_rows) {
        if (r.column == column) {
            r = row;
            return std::nullopt;
        }
    }
    m_rows.append(row);
    return std::nullopt;
}

bool SheetAssignments::removeAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_rows.removeAt(row);
    return true;
}

QString SheetAssignments::setStr() const
{
    QStringList items;
    for (const Row &r : m_rows)
        items << r.sql;
    return items.join(QLatin1Char(','));
}

namespace SheetBatch {

int modifyAll(Db &db, const SheetQuerySpec &spec, const Assignments &rows, const QString &scope)
{
    return update(db, spec, rows, whereDep(scope) + extra(spec), QStringLiteral("modify every row of the sheet"));
}

int modifyQueried(Db &db, const SheetQuerySpec &spec, const Assignments &rows, const QString &whereStr)
{
    const QString purpose = QStringLiteral("modify the queried rows of the sheet");
    // Without the builder's clause the statement would reach every row,
    // outside the operator's scope.
    if (whereStr.trimmed().isEmpty())
        throw DbError(purpose, QStringLiteral("批量修改没有指定要修改的记录！"));
    return update(db, spec, rows, whereStr, purpose);
}

} // namespace SheetBatch
