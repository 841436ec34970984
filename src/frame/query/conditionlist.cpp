/*
 * Checks one entered condition at a time, turns it into a row with its SQL fragment, and keeps the
 * rows and the sort entries in entry order. A refusal is returned as a value and leaves the lists
 * as they were. The joined condition and the order by clause are computed from these lists on
 * request, so they follow each change.
 */
#include "conditionlist.h"

#include <QTreeWidget>

#include "platform/db/schema.h"
#include "platform/text/storabletext.h"

using namespace Qt::StringLiterals;

ConditionList::ConditionList(QStringList departmentColumns)
    : m_departmentColumns(std::move(departmentColumns))
{
}

std::optional<Refusal> ConditionList::add(FieldKind kind, const CondInput &input)
{
    using F = Refusal::Focus;
    const QString field = input.fieldText.trimmed();
    if (field.isEmpty())
        return Refusal{u"查询字段不能为空！"_s, F::FieldList};
    if (input.op.isEmpty())
        return Refusal{u"查询方法不能为空！"_s, F::OperatorList};
    const QString value = input.value.trimmed();
    // A date is exempt because it arrives in input.date and is checked by isValid below.
    if (kind != FieldKind::Date && value.isEmpty())
        return Refusal{u"查询内容不能为空！"_s, F::Value};
    // A typed number that is not one is refused before it reaches the SQL.
    if (kind == FieldKind::Number && !cond::isNumber(value))
        return Refusal{u"【"_s + field + u"】的查询内容必须是数字！"_s, F::Value};
    // So is a typed date that is no calendar date.
    if (kind == FieldKind::Date && !input.date.isValid())
        return Refusal{u"【"_s + field + u"】的查询内容不是正确的日期！"_s, F::Value};

    CondRow row;
    row.field = field;
    row.op = input.op;
    row.join = input.join;
    switch (kind) {
    case FieldKind::Text: {
        // The blank check used the trimmed value, but an ordinary text column is compared as
        // typed: " ab" keeps its leading blank in the SQL.
        row.value = input.value;
        const DepartmentRule rule =
            m_departmentColumns.contains(input.column) ? DepartmentRule::Path : DepartmentRule::None;
        // A department path is compared as chosen, without surrounding blanks.
        const QString compared = rule == DepartmentRule::Path ? value : input.value;
        // The length limit follows the column, while the message names the field as the operator
        // saw it.
        if (const auto problem = searchTextProblem(field, compared, searchLength(QString(), input.column)))
            return Refusal{*problem, F::Value};
        row.sql = cond::textFragment(input.column, input.op, compared, rule);
        break;
    }
    case FieldKind::Number:
        row.value = input.value;
        row.sql = cond::numberFragment(input.column, input.op, value);
        break;
    case FieldKind::Date:
        row.value = input.date.toString(u"yyyy-MM-dd"_s);
        row.sql = cond::dateFragment(input.column, input.op, input.date);
        break;
    }
    m_rows.append(row);
    return std::nullopt;
}

bool ConditionList::removeAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_rows.removeAt(row);
    return true;
}

std::optional<Refusal> ConditionList::addSort(const QString &fieldText, const QString &column, const QString &direction)
{
    if (fieldText.trimmed().isEmpty() || column.isEmpty())
        return Refusal{u"请选择要排序的字段！"_s, Refusal::Focus::SortList};
    // Any direction other than 降序, an empty one included, sorts ascending.
    m_sort.append(SortEntry{column, direction == cond::kDescending});
    return std::nullopt;
}

void showConditions(QTreeWidget *list, const ConditionList &conditions)
{
    // The list is rebuilt in row order, so an item's top-level index is the index removeAt
    // expects. The widget owns the new items.
    list->clear();
    for (const CondRow &r : conditions.rows())
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{r.field, r.op, r.value, r.join, r.sql}));
}
