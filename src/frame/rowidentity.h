#pragma once

#include <QString>

class RecordSet;

// The current row of `rows` as the operator knows it, by the first of its
// number columns (员工编号, 编号, 物品编号) that holds a value:
// "员工编号：1003", "物品编号：A-01"; empty when none does.
QString rowIdentity(const RecordSet &rows);

// An action the database refused, in the operator's words, naming the row
// by `identity` when there is one:
// "员工转正（员工编号：1001）失败，没有保存任何内容。"
QString failedAction(const QString &action, const QString &identity = {});
// The same for the current row of `rows`, named by rowIdentity.
QString failedOnRow(const QString &action, const RecordSet &rows);
// A delete the database refused:
// "删除部门【销售部】失败，没有删除任何内容。"
QString failedDelete(const QString &action, const QString &identity = {});
// A list or window that could not be read, and what it shows now: what it
// showed before (`kept`), or nothing:
// "读取【考勤档案管理】失败，列表保持原样。"
QString failedRead(const QString &what, bool kept);

// A workbook cell as the imports store it in `field` of `row`: for a date
// column a date in a form people type ("1990/3/7", "1990.3.7",
// "1990年3月7日", "1990-3-7") or a serial day number of the workbook
// (counted from 1904 with `date1904`) becomes 'yyyy-MM-dd'; an empty cell
// stays empty; any other text is refused (DbError "【出生日期】不是正确的日期！",
// as the record set refuses a date). Cells of other columns are returned unchanged.
QString importedValue(const RecordSet &row, const QString &field, const QString &cell, bool date1904);
