#pragma once

#include "frame/records/editspec.h"
#include "frame/records/listparts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class RecordSet;

// What a list shows of its current row under the grid (a grid of detail
// rows with their own edit window, or read-only pages), and the column that
// decides whether the row and its detail rows may still change.

// The rows that belong to the list's current row, in a grid under the list
// grid ("the jobs of a plan"): a strip with `label` and the current row's
// `labelColumn`, the detail buttons (shown only in lmManage), and the grid
// over a second record set opened by `sql` with the current row's
// `keyColumn` bound. It follows the current row while that row is neither
// inserted nor edited (then it keeps its rows), and is closed with the label
// cleared on an empty list. Its rows are added, modified and deleted in its
// own edit window (`edit`), after the list's guard.
struct DetailSpec {
    QString table;
    QString label;           // "计划名称："
    QString labelColumn;     // "招聘计划"
    QString sql;             // "select * from [招聘计划详细] where zpid=? order by [sid]"
    QString keyColumn;       // "id"
    QString recordName;      // "招聘信息": "是否确定删除当前招聘信息？"
    QList<GridColumn> columns;
    QList<ToolButton> buttons;
    // Values of a new detail row, given the list's current row.
    std::function<void(RecordSet &detail, const RecordSet &list)> newRowDefaults;
    QString addEditCaption;  // "添加招聘信息"
    QString editCaption;     // "修改招聘信息"
    EditSpec edit;
};

// One page of read-only rows under the grid (see RecordModule::detailPages),
// its grid showing the columns alone, without row numbers.
struct DetailPage {
    QString title;     // "初选历史"
    QString sql;       // "select 初选结果,... from [招聘初选] where rcid=?"
    QString keyColumn; // "id"
    QList<GridColumn> columns;
};

// A column of a list's row whose value decides whether the row and its
// detail rows may still change (a plan's status): the values that allow it,
// and the message that refuses it.
struct EditGuard {
    QString column;
    QStringList allowed;
    QString refusal;

    bool allows(const QVariant &value) const { return allowed.contains(value.toString()); }
    // "[column] in ('…','…')": the same test in SQL, true for the allowed values only.
    QString condition() const;
};
