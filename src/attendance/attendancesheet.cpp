/*
 * Builds the monthly attendance sheet: its columns, its toolbars and the actions behind the
 * buttons. The actions are thin: each puts together the texts and callbacks of one run and passes
 * them to the shared sheet commands, which call back into AttendanceSheet with the database and
 * the month. The operator's department scope is taken from the window's context and handed on only
 * where a run is limited by it. Registration covers the card and print windows along with the
 * sheet, and openAttendanceSheet shows the sheet on a month that is already chosen.
 */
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

using namespace Qt::StringLiterals;

namespace {

using A = ToolButton::Action;

const QString kTable = u"考勤管理"_s;
const QString kAllOrder = u" order by [所属月份] desc,员工编号"_s;

GridColumn readOnly(GridColumn column)
{
    column.readOnly = true;
    return column;
}

// Four identity columns, sixty item columns and five job columns, 69 in all. Only the item columns
// stay editable, and each sums in the footer; the others are read-only here.
QList<GridColumn> sheetColumns()
{
    GridColumn month = readOnly(totalLabelColumn(u"所属月份"_s, 70));
    month.color = winColor(13106424);
    QList<GridColumn> columns{month, readOnly(rowCountColumn(u"员工编号"_s, 70)), readOnly(moduleColumn(u"员工姓名"_s, 70)),
                              readOnly(moduleColumn(u"所属部门"_s, 150))};
    // Numbers start at 1, as the database columns do: n = 7 gives the column 考勤7.
    for (int n = 1; n <= AttendanceFormula::kItemColumns; ++n) {
        GridColumn item = moduleColumn(AttendanceFormula::columnOf(n), 70);
        item.footer = GridColumn::Footer::Sum;
        columns << item;
    }
    for (const char *job : {"职称", "职务", "工种", "等级", "身份证号"})
        columns << readOnly(moduleColumn(QString::fromUtf8(job), 70));
    return columns;
}

// 数据汇总: employees with records but no row in the month are named first,
// with 人事刷新 (刷新入职员工到本月考勤) offered before the sum.
void summarise(RecordListForm &list)
{
    // Read once and copied into the three callbacks, so the question, the joiners step and the sum
    // all work on the same scope.
    const QString scope = list.context().dm.op.depRight;
    MonthRun run = monthRun(u"考勤汇总"_s, u"请选择要汇总的考勤月份！"_s, u"是否确定汇总【%1】考勤信息？"_s, u"%1考勤信息汇总完毕！"_s,
                            [scope](Db &db, const QString &month) { AttendanceSheet::summarise(db, month, scope); });
    // The question and the step belong together: summaryQuestion supplies the text of the caution,
    // and addJoiners is what is carried out for it.
    run.caution = [scope](Db &db, const QString &month) { return AttendanceSheet::summaryQuestion(db, month, scope); };
    run.cautionStep = [scope](Db &db, const QString &month) { AttendanceSheet::addJoiners(db, month, scope); };
    list.sheet()->runMonthWide(run);
}

// Takes no scope, unlike the summary: the month is all that AttendanceSheet::compute is told, so
// the operator's departments do not narrow the run.
void compute(RecordListForm &list)
{
    list.sheet()->runMonthWide(monthRun(u"考勤计算"_s, u"请选择要计算的考勤月份！"_s, u"是否确定计算【%1】考勤信息？"_s, u"%1考勤信息计算完毕！"_s,
                               [](Db &db, const QString &month) { AttendanceSheet::compute(db, month); }));
}

// As with the calculation, only the month is passed on; the operator's scope plays no part in what
// is set to zero.
void zero(RecordListForm &list)
{
    list.sheet()->runMonthWide(monthRun(u"考勤清零"_s, u"请选择要清零的考勤月份！"_s, u"是否确定清零【%1】考勤信息？"_s, u"%1清零完毕！"_s,
                               [](Db &db, const QString &month) { AttendanceSheet::zero(db, month); }));
}

// 人事刷新: the employees of the operator's scope are the month's.
void popRefreshMenu(RecordListForm &list)
{
    // The members are filled by position: the prompt for the month, the two menu captions, the
    // three questions (joiners, leavers, both), then the two callbacks. The captions and questions
    // name joiners first, but the callbacks take remove before add, and swapping those two flags
    // would still compile.
    SheetRefresh refresh{u"请选择要进行人事变动刷新的考勤月份！"_s,
                         u"刷新入职员工到本月考勤"_s,
                         u"刷新离职员工出本月考勤"_s,
                         u"是否确定刷新入职人员到【%1】考勤表？"_s,
                         u"是否确定刷新离职人员出【%1】考勤表？"_s,
                         u"是否确定刷新【%1】人事变动信息，是否继续？"_s,
                         [](const RecordListForm &form, Db &db, const QString &month, bool remove, bool add) {
                             const QString scope = form.context().dm.op.depRight;
                             // Both flags may be set in one run; the leavers then go out before
                             // the joiners come in. Each part is limited to the operator's scope.
                             if (remove)
                                 AttendanceSheet::removeLeavers(db, month, scope);
                             if (add)
                                 AttendanceSheet::addJoiners(db, month, scope);
                         },
                         [](const RecordListForm &form, Db &db, const QString &month, bool remove, bool add) {
                             // Gets the same scope and flags as the run itself, so the people it
                             // names are those this very choice passed by.
                             return AttendanceSheet::refreshPassedBy(db, month, form.context().dm.op.depRight, remove, add);
                         }};
    popSheetRefreshMenu(list, u"refreshButton"_s, refresh);
}

// 导入数据: the workbook's rows land in the month chosen.
void importMonth(RecordListForm &list)
{
    // The month is picked first and then fixed in the import target, so the target is built for
    // one month only.
    importSheetMonth(list, u"请选择要导入的考勤月份！"_s, u"导入数据_考勤记录"_s,
                     [](const RecordListForm &, const QString &month) { return DaoRu::Target::attendance(month); });
}

// 卡片修改 and the double-click.
void editCard(RecordListForm &list)
{
    editSheetRow(list, kAttendanceCard);
}

// 报表打印: the column print window over the sheet's rows, a pending edit given up.
void printColumns(RecordListForm &list)
{
    // The print window works on the live record set, not on a copy, so an edit still open would
    // otherwise go along into it unposted.
    if (list.recordSet().isEditing())
        list.recordSet().cancel();
    printSheetColumns(list.context(), list.recordSet());
}

// The shared commands ask for a function from list to spec; the attendance spec is the same for
// every list, so the argument is ignored. The query and the batch menu both use it and so agree on
// the fields.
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
    // The texts go by position: a title and a question for changing all rows, the same pair for
    // the queried rows, and last the message that asks for a query first.
    popSheetBatchMenu(list, u"batchEditButton"_s, specOf,
                      {u"考勤档案_批量修改_修改全部数据"_s, u"即将要修改全部考勤档案数据，是否继续？"_s,
                       u"考勤档案_批量修改_修改查询后的数据"_s, u"即将要修改查询后的考勤数据，是否继续？"_s,
                       u"请先进行考勤查询，然后在进行查询后的批量修改！"_s});
}

} // namespace

RecordModule attendanceSheetModule()
{
    // The fields are set before standardToolbar(m) is called further down, because that call is
    // given the module as filled so far.
    RecordModule m;
    m.table = kTable;
    m.recordName = u"考勤记录"_s;
    m.keyOrder = u" order by [所属月份] desc,[员工编号]"_s;
    m.listOrder = kAllOrder;
    m.columns = sheetColumns();
    m.frozenColumns = 3;
    m.departmentTabFirst = true;
    m.categoryTab = u"其他属性"_s;
    m.attributeCategories = true;
    m.categoryOrder = u" order by [所属月份] desc,[员工编号]"_s;
    // Item columns are addressed as prefix and number, 考勤1 to 考勤60, so the prefix and the count
    // have to match the columns made in sheetColumns.
    MonthlySheet sheet;
    sheet.itemTable = u"考勤项目"_s;
    sheet.itemNameColumn = u"考勤项目"_s;
    sheet.itemPrefix = u"考勤"_s;
    sheet.itemCount = AttendanceFormula::kItemColumns;
    sheet.monthLabel = u"考勤月份："_s;
    sheet.lockedMessage = u"当前考勤月份已经锁定！"_s;
    m.sheet = sheet;
    m.queryCaption = u"考勤查询"_s;
    m.reducedBarName = u"Panel3"_s;
    m.doubleClick = editCard;
    ToolButton summary = moduleButton(u"summaryButton"_s, u"数据汇总"_s, summarise);
    summary.hint = u"汇总考勤数据"_s;
    ToolButton calculation = moduleButton(u"computeButton"_s, u"考勤计算"_s, compute);
    calculation.hint = u"计算考勤数据"_s;
    const QList<ToolButton> standard = standardToolbar(m);
    // Picks a standard button by its action, to place it among the sheet's own. The result of the
    // search is dereferenced at once, so the action asked for must be in the standard toolbar.
    const auto standardButton = [&standard](A action) {
        return *std::find_if(standard.cbegin(), standard.cend(), [action](const ToolButton &b) { return b.action == action; });
    };
    m.toolbar = {summary,
                 calculation,
                 moduleButton(u"zeroButton"_s, u"数据清零"_s, zero),
                 moduleButton(u"refreshButton"_s, u"人事刷新"_s, popRefreshMenu),
                 moduleButton(u"cardButton"_s, u"卡片修改"_s, editCard),
                 moduleButton(u"batchEditButton"_s, u"批量修改"_s, popBatchMenu),
                 moduleButton(u"queryButton"_s, u"考勤查询"_s, query),
                 standardButton(A::ShowAll),
                 moduleButton(u"printButton"_s, u"报表打印"_s, printColumns),
                 standardButton(A::Export),
                 moduleButton(u"importButton"_s, u"导入数据"_s, importMonth),
                 standardButton(A::Close)};
    // Index 10 is importButton, counted from 0. A button put in before it shifts the index, and
    // the hint would land on another one.
    m.toolbar[10].hint = u"从Excel导入数据到本系统"_s;
    m.reducedToolbar = {moduleButton(u"queryButton2"_s, u"考勤查询"_s, query),
                        toolButton(A::ShowAll, u"showAllButton2"_s, u"全部记录"_s),
                        moduleButton(u"printButton2"_s, u"报表打印"_s, printColumns),
                        toolButton(A::Export, u"exportButton2"_s, u"导出数据"_s, 0, true),
                        toolButton(A::Close, u"closeButton2"_s, u"关闭窗口"_s)};
    // Index 2 is printButton2. It is made with moduleButton and gets its guard here; this index
    // too depends on the order above.
    m.reducedToolbar[2].guarded = true;
    return m;
}

void registerAttendanceCard(WindowRegistry &windows)
{
    // value() needs the module to have its monthly sheet set, as attendanceSheetModule does; the
    // card thus shares the sheet's item table, prefix and lock message.
    registerSheetCard(windows, kAttendanceCard, u"修改考勤信息"_s, attendanceSheetModule().sheet.value());
}

// The card and print windows are registered here as well, since buttons of the sheet lead to them.
// The module is built anew for each window created.
void registerAttendanceSheet(WindowRegistry &windows)
{
    registerAttendanceCard(windows);
    registerSheetPrint(windows);
    windows.add(u"TfrmKaoQin"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, attendanceSheetModule(), u"TfrmKaoQin"_s); });
}

// Loads the window before anything else is set on it. If loading fails, the operator sees the
// failure and the window is not shown; otherwise mode, month and caption are in place before it
// opens modally.
void openAttendanceSheet(ShellContext &ctx, const QString &month, QWidget *opener)
{
    auto *sheet = ctx.windows.as<RecordListForm>(u"TfrmKaoQin"_s);
    if (!sheet) {
        sayNotAvailable(u"考勤档案管理"_s);
        return;
    }
    try {
        sheet->preload();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"打开考勤月份【%1】失败，列表是空的。"_s.arg(month));
        return;
    }
    sheet->setListMode(ListMode::lmManage);
    // The month it was opened on stands chosen in 考勤月份, so the
    // month-wide runs take it without asking.
    sheet->sheet()->chooseMonth(month);
    sheet->setListCaption(u"考勤档案管理"_s);
    sheet->showModalOver(opener);
}
