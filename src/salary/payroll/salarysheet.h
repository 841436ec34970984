#pragma once

// The monthly salary sheet TfrmGongzi: the rows of [工资管理] of one salary
// set (gzztName), within the operator's scope, optionally of one month
// chosen in the month combo "工资月份：". Columns 工资1 .. 工资60 carry the
// set's items (title, width, shown, decimals from [工资帐套项目]); a locked
// month's rows are yellow and read-only. In lmManage the strip offers
// 工资计算, 数据清零 and 人事刷新 on the chosen month (never on a locked
// one), 全部记录, 导出数据 and 导入数据 into the open set and month.

#include "frame/query/sheetquery.h"
#include "frame/records/recordlistform.h"
#include "frame/records/monthlysheetpart.h"

class Db;
class WindowRegistry;

namespace SalarySheet {

// The month's rows whose employee is no longer a member of the set (by
// 员工编号; a row or member without a number does not stop it), but for
// employees the archive holds outside the operator's `scope`. Returns the
// rows deleted.
int removeLeavers(Db &db, const QString &scope, const QString &set, const QString &month);

// One row for each member of the set with a number and without a row in the
// month, in 员工编号 order, every item 0 and unlocked, but for employees the
// archive holds outside the operator's `scope` (held until the commit); then
// the archive columns of every row of the month copied again. Returns the
// rows added.
int addJoiners(Db &db, const QString &scope, const QString &set, const QString &month);

// What 人事刷新 says after it is done about whom it passed by for `scope`, a
// line each kind, naming the first few and how many: with `added`, the
// members still without a row in the month whom the archive holds outside
// the scope or without a department; with `removed`, the rows of employees
// no longer members that it kept for the same reasons. Empty when it passed
// nobody by. Throws DbError.
QString refreshPassedBy(Db &db, const QString &scope, const QString &set, const QString &month, bool removed, bool added);

// Every row of the set's month, whatever the scope, with 工资1 .. 工资60 0.
int zero(Db &db, const QString &set, const QString &month);

} // namespace SalarySheet

// The sheet's module: its columns, strips and month-wide runs.
RecordModule salarySheetModule();

// [工资管理] of `set` for the query builder TfrmFindGz and the batch dialog
// TfrmUpdateGz: the set's items (工资1 .. 工资60) and months, every row
// reached tied to the set.
SheetQuerySpec salaryQuerySpec(const QString &set);

class TfrmGongzi : public RecordListForm {
    Q_OBJECT
public:
    explicit TfrmGongzi(ShellContext &ctx, QWidget *parent = nullptr);

    // The set the sheet shows; set by the opener before every showing.
    QString gzztName() const { return sheet()->group(); }
    void setGzztName(const QString &set) { sheet()->setGroup(set); }
    // [系统信息].[起征额] as read at the last showing; "0" when it could not be read.
    const QString &taxThreshold() const { return m_taxThreshold; }

    void loadWindowData() override;

private:
    QString m_taxThreshold = QStringLiteral("0");
};

// Registers TfrmGongzi.
void registerSalarySheet(WindowRegistry &windows);

// The salary page's sheet entries: the set chooser (asking a protected set's
// password in lmManage only), in lmQuery the query builder of that set, then
// the sheet of the set on every month of the scope (or the rows asked for),
// newest first, no month chosen, captioned "【<set>】工资档案管理",
// "…工资档案查询" or "…工资档案报表". lmManage writes "进入【工资档案管理】"
// once the rows have loaded. A cancel at either dialog opens nothing.
void openSalarySheet(ShellContext &ctx, ListMode mode);

// 打开月份工资: the sheet of `set` in lmManage on the scope's rows of
// `month`, that month chosen, captioned "【<set>】工资档案管理", shown modally
// in front of `opener`.
void openSalaryMonth(ShellContext &ctx, const QString &set, const QString &month, QWidget *opener = nullptr);
