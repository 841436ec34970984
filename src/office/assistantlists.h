#pragma once

#include "frame/records/recordmodule.h"

struct ShellContext;

// What the office assistant's two lists (the contacts and the meetings)
// share: rows tied to no employee and no department that every operator
// sees, a grid without row numbers whose odd rows alone are coloured, one
// toolbar, and an edit window of the continue variant.
namespace AssistantLists {

// The list over `table` with the shared settings.
RecordModule sharedList(ShellContext &ctx, const QString &table);

// The toolbar, left to right: `add`, 修改信息, `remove`, `query`, `all`,
// 报表打印, 报表设计, 导出数据, 导入数据, 关闭窗口.
QList<ToolButton> toolbar(const QString &add, const QString &remove, const QString &query, const QString &all);

// The edit window `formName` captioned `caption` before the list sets one:
// no employee area, 保存继续, 保存退出 (no message) and 取消关闭 with their
// hints; 保存继续 starts a row with the module's defaults alone and puts
// the focus on `firstField`.
void continueWindow(EditSpec &edit, const QString &formName, const QString &caption, const QString &firstField);

} // namespace AssistantLists
