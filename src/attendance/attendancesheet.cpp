#include "attendancesheet.h"

#include "attendanceformula.h"
#include "attendancequery.h"
#include "sheetprint.h"
#include "sheetruns.h"

#include "frame/daoru/daoruDlg.h"
#include "frame/dm.h"
#include "frame/records/recordlistform.h"
#include "frame/records/sheetcard.h"
#include "frame/records/sheetcommands.h"
#include "frame/scope.h"
#include "frame/shell/sheetdialogs.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/sqlliteral.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "frame/records/monthlysheetpart.h"

#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace {

using A = ToolButton::Action;
using S = QString;

const S kTable = S("考勤管理");
const S kAllOrder = S(" order by [所属月份] desc,员工编号");

GridColumn readOnly(GridColumn column)
{
    column.readOnly = true;
    return column;
}

QList<GridColumn> sheetColumns()
{
    GridColumn month = readOnly(totalLabelColumn(S("所属月份"), 70));
    month.color = winColor(13106424);
    QList<GridColumn> columns{month, readOnly(rowCountColumn(S("员工编号"), 70)), readOnly(moduleColumn(S("员工姓名"), 70)),
                              readOnly(moduleColumn(S("所属部门"), 150))};
    for (int n = 1; n <= AttendanceFormula::kItemColumns; ++n) {
        GridColumn item = moduleColumn(AttendanceFormula::columnOf(n), 70);
        item.footer = GridColumn::Footer::Sum;
        columns << item;
    }
    for (const char *job : {"职称", "职务", "工种", "等级", "身份证号"})
        columns << readOnly(moduleColumn(S::fromUtf8(job), 70));
    return columns;
}

void summarise(RecordListForm &list)
{
    const S scope = list.context().dm.op.depRight;
    list.sheet()->runMonthWide(monthRun(S("请选择要汇总的考勤月份！"), S("是否确定汇总【%1】考勤信息？"), S("%1考勤信息汇总完毕！"),
                               [scope](Db &db, const S &month) { AttendanceSheet::summarise(db, month, scope); }));
}

void compute(RecordListForm &list)
{
    list.sheet()->runMonthWide(monthRun(S("请选择要计算的考勤月份！"), S("是否确定计算【%1】考勤信息？"), S("%1考勤信息计算完毕！"),
                               [](Db &db, const S &month) { AttendanceSheet::compute(db, month); }));
}

void zero(RecordListForm &list)
{
    list.sheet()->runMonthWide(monthRun(S("请选择要清零的考勤月份！"), S("是否确定清零【%1】考勤信息？"), S("%1清零完毕！"),
                               [](Db &db, const S &month) { AttendanceSheet::zero(db, month); }));
}

// 人事刷新: the employees of the operator's scope are the month's.
void popRefreshMenu(RecordListForm &list)
{
    SheetRefresh refresh{S("请选择要进行人事变动刷新的考勤月份！"),
                         S("刷新入职员工到本月考勤"),
                         S("刷新离职员工出本月考勤"),
                         S("是否确定刷新入职人员到【%1】考勤表？"),
                         S("是否确定刷新离职人员出【%1】考勤表？"),
                         S("是否确定刷新【%1】人事变动信息，是否继续？"),
                         [](const RecordListForm &form, Db &db, const S &month, bool remove, bool add) {
                             const S scope = form.context().dm.op.depRight;
                             if (remove)
                                 AttendanceSheet::removeLeavers(db, month, scope);
                             if (add)
                                 AttendanceSheet::addJoiners(db, month, scope);
                         }};
    popSheetRefreshMenu(list, S("refreshButton"), refresh);
}

// 导入数据: the workbook's rows land in the month chosen.
void importMonth(RecordListForm &list)
{
    importSheetMonth(list, S("请选择要导入的考勤月份！"), S("导入数据_考勤记录"),
                     [](const RecordListForm &, const S &month) { return DaoRu::Target::attendance(month); });
}

// 卡片修改 and the double-click.
void editCard(RecordListForm &list)
{
    editSheetRow(list, kAttendanceCard);
}

// 报表打印: the column print window over the sheet's rows, a pending edit given up.
void printColumns(RecordListForm &list)
{
    if (list.recordSet().isEditing())
        list.recordSet().cancel();
    printSheetColumns(list.context(), list.recordSet());
}

SheetQuerySpec specOf(const RecordListForm &)
{
    return attendanceQuerySpec();
}

// 考勤查询 (both strips): the condition builder, then the rows it asked for.
void query(RecordListForm &list)
{
    querySheet(list, specOf);
}

// 批量修改: its menu, never on a locked month.
void popBatchMenu(RecordListForm &list)
{
    popSheetBatchMenu(list, S("batchEditButton"), specOf,
                      {S("考勤档案_批量修改_修改全部数据"), S("即将要修改全部考勤档案数据，是否继续？"),
                       S("考勤档案_批量修改_修改查询后的数据"), S("即将要修改查询后的考勤数据，是否继续？"),
                       S("请先进行考勤查询，然后在进行查询后的批量修改！")});
}

} // namespace

RecordModule attendanceSheetModule()
{
    RecordModule m;
    m.table = kTable;
    m.recordName = S("考勤记录");
    m.keyOrder = S(" order by [所属月份] desc,[员工编号]");
    m.listOrder = kAllOrder;
    m.columns = sheetColumns();
    m.frozenColumns = 3;
    m.departmentTabFirst = true;
    m.categoryTab = S("其他属性");
    m.attributeCategories = true;
    m.categoryOrder = S(" order by [所属月份] desc,[员工编号]");
    MonthlySheet sheet;
    sheet.itemTable = S("考勤项目");
    sheet.itemNameColumn = S("考勤项目");
    sheet.itemPrefix = S("考勤");
    sheet.itemCount = AttendanceFormula::kItemColumns;
    sheet.monthLabel = S("考勤月份：");
    sheet.lockedMessage = S("当前考勤月份已经锁定！");
    m.sheet = sheet;
    m.queryCaption = S("考勤查询");
    m.reducedBarName = S("Panel3");
    m.doubleClick = editCard;
    ToolButton summary = moduleButton(S("summaryButton"), S("数据汇总"), summarise);
    summary.hint = S("汇总考勤数据");
    ToolButton calculation = moduleButton(S("computeButton"), S("考勤计算"), compute);
    calculation.hint = S("计算考勤数据");
    const QList<ToolButton> standard = standardToolbar(m);
    const auto standardButton = [&standard](A action) {
        return *std::find_if(standard.cbegin(), standard.cend(), [action](const ToolButton &b) { return b.action == action; });
    };
    m.toolbar = {summary,
                 calculation,
                 moduleButton(S("zeroButton"), S("数据清零"), zero),
                 moduleButton(S("refreshButton"), S("人事刷新"), popRefreshMenu),
                 moduleButton(S("cardButton"), S("卡片修改"), editCard),
                 moduleButton(S("batchEditButton"), S("批量修改"), popBatchMenu),
                 moduleButton(S("queryButton"), S("考勤查询"), query),
                 standardButton(A::ShowAll),
                 moduleButton(S("printButton"), S("报表打印"), printColumns),
                 standardButton(A::Export),
                 moduleButton(S("importButton"), S("导入数据"), importMonth),
                 standardButton(A::Close)};
    m.toolbar[10].hint = S("从Excel导入数据到本系统");
    m.reducedToolbar = {moduleButton(S("queryButton2"), S("考勤查询"), query),
                        toolButton(A::ShowAll, S("showAllButton2"), S("全部记录")),
                        moduleButton(S("printButton2"), S("报表打印"), printColumns),
                        toolButton(A::Export, S("exportButton2"), S("导出数据"), 0, true),
                        toolButton(A::Close, S("closeButton2"), S("关闭窗口"))};
    m.reducedToolbar[2].guarded = true;
    return m;
}

void registerAttendanceCard(WindowRegistry &windows)
{
    registerSheetCard(windows, kAttendanceCard, S("修改考勤信息"), attendanceSheetModule().sheet.value());
}

void registerAttendanceSheet(WindowRegistry &windows)
{
    registerAttendanceCard(windows);
    registerSheetPrint(windows);
    windows.add(S("TfrmKaoQin"), [](ShellContext &ctx) { return new RecordListForm(ctx, attendanceSheetModule(), S("TfrmKaoQin")); });
}

void openAttendanceSheet(ShellContext &ctx, const QString &month, QWidget *opener)
{
    auto *sheet = ctx.windows.as<RecordListForm>(S("TfrmKaoQin"));
    if (!sheet) {
        sayNotAvailable(S("考勤档案管理"));
        return;
    }
    try {
        sheet->preload();
        sheet->setListMode(ListMode::lmManage);
        sheet->openList(S("select * from [考勤管理] ") + whereDep(ctx.dm.op.depRight) + S(" and [所属月份]=")
                        + sqlQuote(month) + S(" order by 员工编号"));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    sheet->setListCaption(S("考勤档案管理"));
    sheet->showModalOver(opener);
}
