#pragma once

#include "recordmodule.h"

class DataGrid;
class QString;
class QWidget;
class RecordSet;
struct ShellContext;

// Commands a list window runs on any grid and record set, not only the
// record list window's own.

// 批量删除: the rows marked in `grid` (at least two, else the operator is
// told how to mark them), after the question, in one transaction under the
// wait window, `after` run with each removed row. A failure shows the
// database's message and leaves every row, still marked.
void deleteMarkedRows(DataGrid *grid, RecordSet &rows, QWidget *parent, const AfterWrite &after = {});

// 导入数据: the program's Excel import window captioned `caption` over
// `table`; a window of its own where none is registered.
void importExcelInto(ShellContext &ctx, const QString &caption, const QString &table, QWidget *parent);
