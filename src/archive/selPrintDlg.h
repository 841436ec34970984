#pragma once

#include "frame/columnprint/columnPrintDlg.h"

#include <QList>
#include <QStringList>

class Db;
class WindowRegistry;

// The archive's column list print: the column print window over
// [人事档案界面] (caption "选择员工项目打印报表", title "人事档案报表").
namespace SelPrint {

// Every row of [人事档案界面] in [编号] order. Throws DbError.
QList<ListRow> readListRows(Db &db);

// The [人事档案] fields of the print grid, in the printed order.
const QStringList &gridFields();

// The archive's configuration of the window.
Setup archiveSetup();

} // namespace SelPrint

// Registers "TfrmSelPrint".
void registerSelPrint(WindowRegistry &windows);
