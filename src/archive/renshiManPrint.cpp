// The archive window's print, design and layout-file commands.
#include "renshiManDlg.h"
#include "subrecords.h"

#include "frame/records/recordservices.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/sqlliteral.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Gives true for an explicit Yes alone, so any other answer makes the layout commands below return
// before they touch a file or a grid.
bool askedYes(const QString &question)
{
    return prompt().ask(question, u"提示"_s, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation) == Prompt::Answer::Yes;
}

void sayDone(const QString &text)
{
    prompt().message(text, u"提示"_s, Prompt::Icon::Exclamation);
}

} // namespace

// Builds the print, design and layout menus and hangs each on its own button of the bar. One pass
// over archiveReports() fills the print and the design menu together, which keeps their reports in
// the same order and under the same separators. The employee record lists follow in the print menu
// alone.
void TfrmRenShiMan::addReportButtons(QWidget *bar)
{
    auto *prints = new QMenu(this);
    prints->setObjectName(u"PopupMenu2"_s);
    prints->addAction(u"直接打印员工报表"_s, this, &TfrmRenShiMan::printGridReport)->setObjectName(u"N7"_s);
    prints->addAction(u"选择项目打印报表"_s, this, &TfrmRenShiMan::printChosenColumns)
        ->setObjectName(u"N43"_s);
    prints->addSeparator();
    auto *designs = new QMenu(this);
    designs->setObjectName(u"PopupMenu3"_s);
    for (const ArchiveReport &report : archiveReports()) {
        // The lambdas keep a reference to the report, not a copy, and run long after this loop has
        // ended. The list behind archiveReports() therefore has to live as long as the menus do.
        QAction *print = prints->addAction(report.printCaption, this, [this, &report] { printTemplate(report, report.printCaption); });
        print->setObjectName(report.printItem);
        print->setToolTip(report.printHint);
        print->setStatusTip(report.printHint);
        designs->addAction(report.designCaption, this, [this, &report] { designTemplate(report); })
            ->setObjectName(report.designItem);
        if (report.separatorAfter) {
            prints->addSeparator();
            designs->addSeparator();
        }
    }
    // The current employee's rows of a module, in the module's own list window.
    prints->addSeparator();
    for (const EmployeeRecords &records : employeeRecordLists()) {
        // Holding records by reference works here because employeeRecordLists() returns a static
        // list that is never rebuilt.
        prints->addAction(records.menuCaption, this, [this, &records] { showEmployeeRecords(records); })
            ->setObjectName(records.objectName);
    }
    // A QMenu does not show the tooltips of its actions by default; without this the print hints
    // would appear as status tips only.
    prints->setToolTipsVisible(true);
    addMenuButton(bar, u"SpeedButton10"_s, u"报表打印"_s, prints);
    addMenuButton(bar, u"SpeedButton6"_s, u"报表设计"_s, designs);

    auto *layouts = new QMenu(this);
    layouts->setObjectName(u"PopupMenu8"_s);
    layouts->addAction(u"保存表头数据"_s, this, &TfrmRenShiMan::saveLayoutFiles)->setObjectName(u"MenuItem24"_s);
    layouts->addAction(u"重置表头数据"_s, this, &TfrmRenShiMan::resetLayoutFiles)
        ->setObjectName(u"MenuItem26"_s);
    // Kept out of sight: the layout commands are reached only on purpose.
    addMenuButton(bar, u"SpeedButton16"_s, u"表头管理"_s, layouts)->hide();
}

const QList<TfrmRenShiMan::EmployeeRecords> &TfrmRenShiMan::employeeRecordLists()
{
    // Each row gives the menu text, the object name, the window, the table and the list caption,
    // in that order. The first one opens TfrmDiaoDong over [员工调动] under the caption 员工调动管理. The
    // table name goes into the SQL text of showEmployeeRecords as it stands, so it must remain a
    // fixed name from this list.
    static const QList<EmployeeRecords> lists = {
        {u"调动记录报表"_s, u"transferRecords"_s, u"TfrmDiaoDong"_s,
         u"员工调动"_s, u"员工调动管理"_s},
        {u"合同记录报表"_s, u"contractRecords"_s, u"TfrmHeTong"_s,
         u"合同管理"_s, u"合同管理"_s},
        {u"培训记录报表"_s, u"trainingRecords"_s, u"TfrmPeiXun"_s,
         u"培训管理"_s, u"培训管理"_s},
        {u"奖惩记录报表"_s, u"rewardRecords"_s, u"TfrmJiangCheng"_s,
         u"奖惩管理"_s, u"奖惩管理"_s},
        {u"考核记录报表"_s, u"assessmentRecords"_s, u"TfrmKaohe"_s,
         u"考核管理"_s, u"考核管理"_s},
        {u"证照资料报表"_s, u"certificateRecords"_s, u"TfrmZhengZhao"_s,
         u"证照管理"_s, u"证照管理"_s},
        {u"保险记录报表"_s, u"insuranceRecords"_s, u"TfrmBaoXian"_s,
         u"保险管理"_s, u"保险管理"_s},
    };
    return lists;
}

// The module's list window over the current employee's rows, shown modally:
// with its add, modify and delete buttons to an operator holding the
// module's 管理 right, read-only to one holding its 查询 right, refused to
// any other. The archive lists again when it closes, as a save there may
// have moved the employee.
void TfrmRenShiMan::showEmployeeRecords(const EmployeeRecords &records)
{
    // The filter below needs the number of a current employee; an empty set or record number 0 has
    // none to offer.
    if (m_rs.isEmpty() || m_rs.recNo() == 0)
        return;
    // The module's rights as its page of the record form holds them.
    const SubRecords::Page *page = SubRecords::pageOfTable(records.table);
    // A table that has no page in the record form is judged on default ModuleRights. An empty mode
    // means the operator may not open the list, and the command ends here.
    const std::optional<ListMode> mode = sideDoorMode(m_ctx.dm.op, page ? page->rights : ModuleRights{});
    if (!mode)
        return;
    ModuleEntry entry;
    entry.kind = ModuleEntry::Kind::List;
    entry.mode = *mode;
    entry.caption = records.menuCaption;
    entry.window = records.window;
    entry.table = records.table;
    entry.listCaption = records.caption;
    // The archive's [编号] is matched against [员工编号] of the module's table, whose own [编号] only sets
    // the order. Both markers are filled by a single arg call, so a percent sign inside the
    // employee number is not taken for another marker.
    const QString condition = u"select * from [%1] where [员工编号]=%2 order by [编号]"_s
                                  .arg(records.table, sqlQuote(m_rs.value(u"编号"_s).toString()));
    // The finished text is captured by value, so the list stays with the employee who was current
    // at the click, whatever happens to m_rs while the window is open.
    entry.sqlAt = [condition](const TDataModule1 &) { return condition; };
    // Any outcome other than Shown leaves the archive list as it is, without a new query.
    if (openModule(m_ctx, entry) != OpenOutcome::Shown)
        return;
    try {
        requeryForPrint(m_rs, true);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取要打印的员工记录失败，没有打印任何内容。"_s);
    }
}

void TfrmRenShiMan::designTemplate(const ArchiveReport &report)
{
    // The report designer is reached through a service that may be unset; the command then does
    // nothing.
    if (const auto &design = RecordServices::current().designReport)
        design(m_rs, report.templateName, m_grid, report.printCaption);
}

void TfrmRenShiMan::saveLayoutFiles()
{
    if (!askedYes(u"只有当调整表格各个列的前后顺序后才使用本功能，是否确定保存当前表头数据格式？"_s))
        return;
    const QList<GridColumn> shown = m_grid->columns();
    // The print layout is worked out from the columns as shown and the print grid's present ones,
    // and both layouts go to the files in one save. The print grid takes its new columns only
    // after that save has succeeded, so a failure leaves it unchanged.
    const QList<GridColumn> print = ArchiveLayoutFiles::printLayoutFor(shown, m_printGrid->columns());
    QString error;
    if (!ArchiveLayoutFiles::save(shown, print, &error)) {
        sayDone(error);
        return;
    }
    m_printGrid->setColumns(print);
    sayDone(u"表头数据格式保存成功！"_s);
}

void TfrmRenShiMan::resetLayoutFiles()
{
    if (!askedYes(u"是否确定重置表头数据格式？"_s))
        return;
    QString error;
    if (!ArchiveLayoutFiles::remove(&error)) {
        sayDone(error);
        return;
    }
    try {
        // By now the layout files are already removed. If reading the stored layout throws, they
        // stay removed, the operator sees the failure and the success message is skipped.
        applyGridLayout();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取人事档案的显示设置失败，列表保持原样。"_s);
        return;
    }
    sayDone(u"操作成功！"_s);
}
