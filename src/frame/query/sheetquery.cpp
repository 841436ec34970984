/*
 * Turns the choices made in the sheet dialogs into SQL, and runs the batch updates. The item
 * functions map an item name to its numbered column, accept checks a query and builds its where
 * clause, and SheetAssignments keeps the pending values as parsed formulas. Both batch entry
 * points end in update, which adds the lock and archive conditions, confirms in its transaction
 * that each item still owns its column, and then writes all assignments in one statement.
 * SheetQuerySpec supplies the table names, prefix and extra conditions, so no sheet is named here.
 */
#include "sheetquery.h"

#include "frame/dialogs/newMonthDlg.h"
#include "frame/scope.h"

#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/expr/expr.h"
#include "platform/expr/formularefused.h"

using namespace Qt::StringLiterals;

namespace {

// Joins the optional conditions for a query on the item table. With "[序号]=?" and an itemCondition
// of "a=1 or b=2" it gives " where [序号]=? and (a=1 or b=2)"; the parentheses keep the "or" inside
// its group. With neither it gives an empty string, so callers can append " order by" directly.
QString itemWhere(const SheetQuerySpec &spec, const QString &condition)
{
    QStringList parts;
    if (!condition.isEmpty())
        parts << condition;
    if (!spec.itemCondition.isEmpty())
        parts << QLatin1Char('(') + spec.itemCondition + QLatin1Char(')');
    return parts.isEmpty() ? QString() : u" where "_s + parts.join(u" and "_s);
}

// The result starts with " and", so it can only follow a where clause that already holds a
// condition.
QString extra(const SheetQuerySpec &spec)
{
    return spec.extraCondition.isEmpty() ? QString() : u" and ("_s + spec.extraCondition + QLatin1Char(')');
}

// The column of item number `number`, when the sheet has it.
std::optional<QString> columnOfNumber(const SheetQuerySpec &spec, const QVariant &number)
{
    // A null number would otherwise turn into 0, and calling an empty std::function throws, so
    // both count as no column. For prefix 考勤 and number 3 the resolver is asked for 考勤3.
    if (number.isNull() || !spec.resolveColumn)
        return std::nullopt;
    return spec.resolveColumn(spec.prefix + QString::number(number.toInt()));
}

// The rows of the sheet the update reaches: the caller's where clause,
// without the locked rows.
int update(Db &db, const SheetQuerySpec &spec, const SheetBatch::Assignments &rows, const QString &scope,
           const QString &where, const QString &purpose)
{
    // An empty list would produce an update without assignments, which is not valid SQL.
    if (rows.isEmpty())
        return 0;
    const SqlDialect &dialect = db.dialect();
    // These conditions are appended with "and", so `where` must not have an "or" outside
    // parentheses; a row could otherwise match without being unlocked or in scope. coalesce is
    // needed because comparing a Null lock with false gives Null, which would leave the row out.
    const QString unlocked = u" and coalesce([锁定],"_s + dialect.boolLiteral(false) + u")="_s
        + dialect.boolLiteral(false);
    // A row of an employee the archive now holds outside the scope is not
    // the operator's to change, whatever department the sheet still names.
    const QString reached = QLatin1Char(' ') + where + unlocked + u" and "_s
        + notOutsideArchiveScope(dialect, scope, u"["_s + spec.table + u"].[员工编号]"_s);
    // The statement is built from column and emitted rather than from the row's sql text, so that
    // each value can be wrapped by storedNumber with the scale of its own column.
    QStringList sets;
    for (const SheetAssignments::Row &r : rows)
        sets << QLatin1Char('[') + r.column + u"]="_s + dialect.storedNumber(r.emitted, decimalScale(spec.table, r.column));
    // Searches the same reached rows for a value its column cannot hold, one assignment at a time
    // in list order. The first one found is thrown as RowRefused with the item's name; finding
    // none returns quietly.
    const auto explain = [&] {
        for (const SheetAssignments::Row &r : rows) {
            const int scale = decimalScale(spec.table, r.column);
            if (auto reason = expr::firstOutOfRange(db,
                                                    u"select [员工编号] from ["_s + spec.table + QLatin1Char(']')
                                                        + reached + u" and "_s + dialect.outOfRange(r.emitted, scale),
                                                    {}, scale))
                throw RowRefused(u"修改内容【"_s + r.item + u"】"_s + *reason
                                 + u"，没有修改任何数据！"_s);
        }
    };
    // The transaction opens before the item checks, because the row locks they take must last
    // until the update is committed. An exception from a check or from the update skips the
    // commit.
    Transaction tx(db);
    for (const SheetAssignments::Row &r : rows)
        SheetQuery::requireItemColumn(db, spec, r.item.trimmed(), r.column);
    const int changed = execExplained(db, u"update ["_s + spec.table + u"] set "_s
                                              + sets.join(QLatin1Char(',')) + reached,
                                      {}, purpose, explain);
    tx.commit();
    return changed;
}

} // namespace

namespace SheetQuery {

QStringList itemNames(Db &db, const SheetQuerySpec &spec)
{
    const Rows rows = db.query(u"select [序号],[%1] from [%2]"_s.arg(spec.itemColumn, spec.itemTable)
                                   + itemWhere(spec, {}) + u" order by [序号]"_s,
                               {}, u"read the items of the sheet"_s);
    QStringList names;
    for (const QVariantList &r : rows.data) {
        // Items whose column the resolver refuses are left out, so the operator is not offered one
        // that cannot be written.
        if (columnOfNumber(spec, r.at(0)))
            names << r.at(1).toString();
    }
    return names;
}

std::optional<QString> itemColumn(Db &db, const SheetQuerySpec &spec, const QString &name)
{
    // The name is bound as a parameter, while table and column names come from the description. If
    // two items share the name, the order puts the lowest 序号 first.
    const QVariant number = db.scalar(u"select [序号] from [%1]"_s.arg(spec.itemTable)
                                          + itemWhere(spec, u"[%1]=?"_s.arg(spec.itemColumn))
                                          + u" order by [序号]"_s,
                                      {name}, u"look up an item of the sheet"_s);
    if (!number.isValid())
        return std::nullopt;
    return columnOfNumber(spec, number);
}

void requireItemColumn(Db &db, const SheetQuerySpec &spec, const QString &name, const QString &column,
                       const QString &unchanged)
{
    // Recovers the number from the column: 考勤12 with prefix 考勤 leaves "12". Without the prefix the
    // digits stay empty, the conversion fails and the item is refused.
    const QString digits = column.startsWith(spec.prefix) ? column.mid(spec.prefix.size()) : QString();
    bool numbered = false;
    const int number = digits.toInt(&numbered);
    // Rebuilding the column from its number catches other spellings: 考勤05 gives 5, which is looked
    // up as 考勤5 and does not match. The locking query runs only after this test passes, and
    // requires name and number in the same item row.
    const bool held = numbered && columnOfNumber(spec, number) == column
        && !db.queryLocked(u"select [序号] from [%1]"_s.arg(spec.itemTable)
                               + itemWhere(spec, u"[%1]=? and [序号]=?"_s.arg(spec.itemColumn)),
                           {name, number}, u"hold the item the operator chose"_s, Db::RowLock::Share)
                .isEmpty();
    if (!held)
        throw RowRefused(u"项目【%1】已在其他工作站被改名、改序号或删除，"_s.arg(name) + unchanged);
}

std::variant<QueryRefusal, AcceptedQuery> accept(const ConditionList &conditions, const MonthRange &range,
                                                 const QString &depRight, const SheetQuerySpec &spec)
{
    using F = QueryRefusal::Focus;
    // The checks stop at the first failure, so the operator gets one message and one box to
    // correct at a time.
    if (conditions.isEmpty())
        return QueryRefusal{u"查询条件不能为空！"_s, Prompt::Icon::Exclamation, F::FieldList};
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
    // The inner parentheses make the months apply to every condition. "a=1 or b=2" from 2024-01 to
    // 2024-03 becomes "((a=1 or b=2) and [所属月份] between '2024-01' and '2024-03')"; without them
    // the range would bind only to b=2. Comparing months as text works because yyyy-mm has a fixed
    // width.
    const QString ranged = u"(("_s + conditions + u") and [所属月份] between "_s + sqlQuote(fromMonth)
        + u" and "_s + sqlQuote(toMonth) + QLatin1Char(')');
    if (spec.extraCondition.isEmpty())
        return whereDep(depRight) + u" and "_s + ranged;
    // The sheet's own condition binds the whole of it: the scope, then one group.
    return whereDep(depRight) + u" and ("_s + ranged + u" and ("_s + spec.extraCondition
        + u"))"_s;
}

} // namespace SheetQuery

SheetAssignments::SheetAssignments(SheetQuerySpec spec)
    : m_spec(std::move(spec))
{
}

std::optional<Refusal> SheetAssignments::add(const QString &item, const QString &column, const QString &value)
{
    using F = Refusal::Focus;
    // The column is empty when the item was never resolved, so a chosen name alone is not enough.
    if (item.trimmed().isEmpty() || column.isEmpty())
        return Refusal{u"请选择要修改的字段！"_s, F::FieldList};
    if (value.trimmed().isEmpty())
        return Refusal{u"请输入要修改的内容！"_s, F::Value};
    // The value is a formula over the sheet's item columns, re-emitted by the
    // grammar: anything else never reaches the statement.
    QString emitted;
    // A parse error becomes a refusal that sends the focus back to the value, and the pending rows
    // stay unchanged.
    try {
        const QString subject = u"修改内容【%1】"_s.arg(item.trimmed());
        emitted = expr::parse(value, expr::formulaOptions(subject, m_spec.resolveColumn)).sql();
    } catch (const expr::ExprError &e) {
        return Refusal{e.message(), F::Value};
    }
    const Row row{item.trimmed(), value, column, column + QLatin1Char('=') + emitted, emitted};
    // One row per column is kept because a SET list may not assign the same column twice.
    // Replacing in place also preserves the order the operator sees.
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
    // The list widget reports -1 for an item it does not hold, so an index outside the rows is
    // refused rather than passed to removeAt.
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
    // whereDep comes first because extra begins with " and". No month is named, so every month of
    // the sheet is reached.
    return update(db, spec, rows, scope, whereDep(scope) + extra(spec), u"modify every row of the sheet"_s);
}

int modifyQueried(Db &db, const SheetQuerySpec &spec, const Assignments &rows, const QString &scope,
                  const QString &whereStr)
{
    const QString purpose = u"modify the queried rows of the sheet"_s;
    // Without the builder's clause the statement would reach every row,
    // outside the operator's scope.
    if (whereStr.trimmed().isEmpty())
        throw DbError(purpose, u"批量修改没有指定要修改的记录！"_s);
    // The extra condition is not added here, since SheetQuery::whereStr already puts it into the
    // clause.
    return update(db, spec, rows, scope, whereStr, purpose);
}

} // namespace SheetBatch
