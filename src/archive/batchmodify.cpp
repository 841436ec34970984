/*
 * Turns a pending list of field assignments into one bound UPDATE of [人事档案], and supplies what is
 * needed before that: the fields on offer, the column behind a title, the check of a typed value
 * and a SET text for display. Two sources describe a column: the database's own column list
 * decides whether it exists and how it is spelled, while the shipped schema gives the kind, length
 * and scale that the checks and the binding go by. apply() repeats the column and value checks
 * itself, so it does not depend on the caller having made them.
 */
#include "batchmodify.h"

#include "frame/query/condition.h"
#include "frame/query/fieldlists.h"

#include "frame/deptree.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"
#include "platform/text/storabletext.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace BatchModify {

namespace {

const QString kTable = u"人事档案"_s;
const QString kNumberColumn = u"编号"_s;

// The column as [人事档案] lists it (ASCII case aside), or empty.
QString storedColumn(const QStringList &columns, const QString &column)
{
    // The database's own spelling is returned, not the caller's, so that apply() can compare it
    // with 编号 and find a field assigned twice by plain equality.
    for (const QString &c : columns) {
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    }
    return {};
}

// The archive's column of an assignment, when the shipped schema has it.
const ColumnDef *columnDef(const Assignment &a)
{
    const TableDef *table = shippedSchema().table(kTable);
    return table ? table->column(a.column) : nullptr;
}

// The kind and scale of a numeric column; a column the schema does not know
// (one added later) holds any finite number.
std::pair<QString, int> numberKind(const Assignment &a)
{
    const ColumnDef *c = columnDef(a);
    return c ? std::pair{c->kind, c->scale} : std::pair{u"number"_s, kDefaultDecimalScale};
}

// The value as the statement carries it. Text goes in as typed, also when empty; a number or date
// whose text does not parse becomes an invalid QVariant. As apply() runs valueProblem() first, a
// blank text is the case meant to end there, and it clears the field.
QVariant boundValue(const Assignment &a)
{
    switch (a.kind) {
    case Kind::Text:
        return a.value;
    case Kind::Number: {
        const std::optional<double> n = plainNumber(a.value);
        if (!n)
            return {};
        const auto [kind, scale] = numberKind(a);
        return columnNumberValue(kind, scale, *n);
    }
    case Kind::Date: {
        const std::optional<QDate> date = DateText::parseDate(a.value);
        return date ? QVariant(DateText::date(*date)) : QVariant();
    }
    }
    return {};
}

} // namespace

Fields fieldLists(Db &db)
{
    Fields fields;
    const Rows rows = db.query(u"select [列名],[标题名],[类型],[查询依据] from [人事档案界面] order by [编号]"_s, {},
                               u"read the fields of the batch modify"_s);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows.value(i, u"查询依据"_s).toBool())
            continue;
        const QString title = rows.value(i, u"标题名"_s).toString();
        const QString kind = rows.value(i, u"类型"_s).toString();
        // The employee number is kept out by its column name, not its title, and its row then
        // matches neither of the other types. Rows of a type other than these three are dropped.
        if (kind == u"文本"_s && rows.value(i, u"列名"_s).toString() != kNumberColumn)
            fields.text.append(title);
        else if (kind == u"数字"_s)
            fields.number.append(title);
        else if (kind == u"日期"_s)
            fields.date.append(title);
    }
    return fields;
}

std::optional<QString> columnOfTitle(Db &db, const QString &title)
{
    const std::optional<QString> column = archiveColumnOfTitle(db, title.trimmed());
    if (!column || storedColumn(db.columns(kTable), *column).isEmpty())
        return std::nullopt;
    // This is the spelling found through [人事档案界面]; apply() maps it to the table's own again.
    return column;
}

std::optional<QString> valueProblem(const Assignment &a)
{
    const QString field = a.title.isEmpty() ? a.column : a.title;
    // A blank value passes for each kind, so a caller that wants one refused must test for it
    // before.
    if (a.value.trimmed().isEmpty())
        return std::nullopt;
    switch (a.kind) {
    case Kind::Text: {
        const ColumnDef *column = columnDef(a);
        const bool memo = column && column->kind == QLatin1String("memo");
        const int length = column && column->kind == QLatin1String("text") ? column->length : 0;
        return storableTextProblem(field, a.value, length, memo);
    }
    case Kind::Number: {
        const auto [kind, scale] = numberKind(a);
        return columnNumberProblem(field, kind, scale, a.value);
    }
    case Kind::Date:
        if (!DateText::parseDate(a.value))
            return u"【%1】不是正确的日期！"_s.arg(field);
        break;
    }
    return std::nullopt;
}

// For display: apply() writes its own text with placeholders and does not use this one.
QString setItem(const Assignment &a, const QString &dateQuote)
{
    switch (a.kind) {
    case Kind::Text:
        return a.column + QLatin1Char('=') + sqlQuote(a.value);
    case Kind::Number:
        return a.column + QLatin1Char('=') + a.value;
    case Kind::Date:
        return a.column + QLatin1Char('=') + dateQuote + a.value + dateQuote;
    }
    return {};
}

QString setList(const QList<Assignment> &assignments, const QString &dateQuote)
{
    QStringList items;
    for (const Assignment &a : assignments)
        items.append(setItem(a, dateQuote));
    return items.join(QLatin1Char(','));
}

int apply(Db &db, const QList<Assignment> &assignments, const QString &where, const QString &scope)
{
    const QString purpose = u"modify the employees in a batch"_s;
    if (assignments.isEmpty())
        return 0;
    // Without a condition the statement would reach every department,
    // outside the operator's scope.
    if (where.trimmed().isEmpty())
        throw DbError(purpose, u"批量修改没有指定要修改的员工！"_s);

    const QStringList columns = db.columns(kTable);
    // targets and binds run in parallel: the n-th value belongs to the n-th column. 性别=男,
    // 基本工资=3000, 性别=女 give the targets 性别 and 基本工资 with the values 女 and 3000, and the set text
    // [性别]=?,[基本工资]=?.
    QStringList targets;
    QVariantList binds;
    for (const Assignment &a : assignments) {
        const QString column = storedColumn(columns, a.column);
        if (column.isEmpty() || column == kNumberColumn)
            throw DbError(purpose, u"【%1】不能批量修改！"_s.arg(a.column));
        if (const std::optional<QString> problem = valueProblem(a))
            throw DbError(purpose, *problem);
        // A field assigned twice takes the later value, as the list reads;
        // the engines refuse a column named twice in one SET.
        const qsizetype earlier = targets.indexOf(column);
        if (earlier >= 0) {
            binds[earlier] = boundValue(a);
            continue;
        }
        targets.append(column);
        binds.append(boundValue(a));
    }
    QStringList items;
    for (const QString &column : std::as_const(targets))
        items.append(QLatin1Char('[') + column + u"]=?"_s);

    Transaction tx(db);
    // A department given by hand is one of [部门设置] within the operator's
    // scope, as the record form saves one: else the rows would leave it.
    if (const qsizetype d = targets.indexOf(u"所属部门"_s); d >= 0)
        requireDepartmentInScope(db, scope, u"所属部门"_s, binds.at(d).toString());
    // The binds cover the set items only, so `where` must hold no placeholder of its own.
    const int changed = db.exec(u"update [人事档案] set "_s + items.join(QLatin1Char(',')) + QLatin1Char(' ') + where,
                                binds, purpose);
    tx.commit();
    return changed;
}

} // namespace BatchModify
