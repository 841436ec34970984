#pragma once

#include "frame/records/recordmodule.h"

#include <QString>
#include <QVariant>

// What the month-keyed record lists (rewards and penalties, assessments,
// insurance, daily attendance) share: the month key of a date and the
// lists' toolbars.
namespace MonthRecords {

// 'yyyy-mm' of a date value or 'yyyy-mm-dd' text; empty for no date.
QString monthOf(const QVariant &date);

// Sets [所属月份] from `dateColumn` when the row has a date; a row without
// one keeps its month.
void deriveMonth(RecordSet &row, const QString &dateColumn);

// The full strip: 添加…, 单个修改, 单个删除, …查询 (the query dialog at
// once), 报表打印 (the print menu), 导出数据, 隐藏部门, 全部记录, 导入数据,
// 批量删除, 批量修改, 关闭窗口.
QList<ToolButton> fullToolbar(const QString &addCaption, const QString &queryCaption);
// The reduced strip: …查询, 报表打印 (the first report at once) and 导出数据
// behind the print right, 隐藏部门, 全部记录, 关闭窗口.
QList<ToolButton> reducedToolbar(const QString &queryCaption);

} // namespace MonthRecords
