#pragma once

// The condition list and the sort list of a query builder, with the
// refusals of adding a condition or a sort entry: an empty field, operator
// or value, a number that is not one, a sort entry without a field. The
// windows show the rows and pass what the operator chose.

#include "condition.h"

#include <optional>

class QTreeWidget;

// A refused entry: the message (caption "提示", exclamation icon) and the
// control that gets the focus.
struct Refusal {
    enum class Focus { FieldList, OperatorList, Value, SortList };
    QString message;
    Focus focus;

    bool operator==(const Refusal &) const = default;
};

// What the operator chose for one condition.
struct CondInput {
    QString fieldText; // the field list's text
    QString column;    // selField: the column of the field last picked
    QString op;        // the operator list's text
    QString value;     // text and number: as typed
    QDate date;        // date conditions; invalid when the box holds no date
    QString join;      // the join list's text
};

class ConditionList {
public:
    // The text columns compared as department paths.
    explicit ConditionList(QStringList departmentColumns = {QStringLiteral("所属部门")});

    // Adds a row, or says why not: an empty field ("查询字段不能为空！"), an
    // empty operator ("查询方法不能为空！"), an empty text or number value
    // ("查询内容不能为空！"), a number value that is not a number, a text
    // value longer than its column (searchLength) or with control characters
    // (searchTextProblem, naming the field as chosen).
    std::optional<Refusal> add(FieldKind kind, const CondInput &input);
    // Removes row `row` (0-based); false when there is no such row.
    bool removeAt(int row);
    void clear() { m_rows.clear(); }
    const QList<CondRow> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // showIf: the rows joined in the operator's order.
    QString text() const { return cond::joinRows(m_rows); }

    // 添加排序: refused with "请选择要排序的字段！" for an empty field text.
    std::optional<Refusal> addSort(const QString &fieldText, const QString &column, const QString &direction);
    void clearSort() { m_sort.clear(); }
    const QList<SortEntry> &sortEntries() const { return m_sort; }
    QStringList sortDisplay() const { return cond::sortDisplay(m_sort); }
    QString orderBy() const { return cond::orderBy(m_sort); }

    const QStringList &departmentColumns() const { return m_departmentColumns; }

private:
    QStringList m_departmentColumns;
    QList<CondRow> m_rows;
    QList<SortEntry> m_sort;
};

// Lists the conditions in a builder's list: 查询字段, 查询方法, 查询内容,
// 并且或者 and the hidden sql, one row each.
void showConditions(QTreeWidget *list, const ConditionList &conditions);
