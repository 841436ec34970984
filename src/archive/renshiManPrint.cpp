// The archive window's print, design and layout-file commands.
#include "renshiManDlg.h"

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

namespace {

bool askedYes(const QString &question)
{
    return prompt().ask(question, QStringLiteral("提示"), Prompt::Buttons::YesNo, Prompt::Icon::Exclamation) == Prompt::Answer::Yes;
}

void sayDone(const QString &text)
{
    prompt().message(text, QStringLiteral("提示"), Prompt::Icon::Exclamation);
}

} // namespace

void TfrmRenShiMan::addReportButtons(QWidget *bar)
{
    auto *prints = new QMenu(this);
    prints->setObjectName(QStringLiteral("PopupMenu2"));
    prints->addAction(QStringLiteral("直接打印员工报表"), this, &TfrmRenShiMan::printGridReport)->setObjectName(QStringLiteral("N7"));
    prints->addAction(QStringLiteral("选择项目打印报表"), this, &TfrmRenShiMan::printChosenColumns)
        ->setObjectName(QStringLiteral("N43"));
    prints->addSeparator();
    auto *designs = new QMenu(this);
    designs->setObjectName(QStringLiteral("PopupMenu3"));
    for (const ArchiveReport &report : archiveReports()) {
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
        prints->addAction(records.menuCaption, this, [this, &records] { showEmployeeRecords(records); })
            ->setObjectName(records.objectName);
    }
    prints->setToolTipsVisible(true);
    addMenuButton(bar, QStringLiteral("SpeedButton10"), QStringLiteral("报表打印"), prints);
    addMenuButton(bar, QStringLiteral("SpeedButton6"), QStringLiteral("报表设计"), designs);

    auto *layouts = new QMenu(this);
    layouts->setObjectName(QStringLiteral("PopupMenu8"));
    layouts->addAction(QStringLiteral("保存表头数据"), this, &TfrmRenShiMan::saveLayoutFiles)->setObjectName(QStringLiteral("MenuItem24"));
    layouts->addAction(QStringLiteral("重置表头数据"), this, &TfrmRenShiMan::resetLayoutFiles)
        ->setObjectName(QStringLiteral("MenuItem26"));
    // Kept out of sight: the layout commands are reached only on purpose.
    addMenuButton(bar, QStringLiteral("SpeedButton16"), QStringLiteral("表头管理"), layouts)->hide();
}

const QList<TfrmRenShiMan::EmployeeRecords> &TfrmRenShiMan::employeeRecordLists()
{
    static const QList<EmployeeRecords> lists = {
        {QStringLiteral("调动记录报表"), QStringLiteral("transferRecords"), QStringLiteral("TfrmDiaoDong"),
         QStringLiteral("员工调动"), QStringLiteral("员工调动管理")},
        {QStringLiteral("合同记录报表"), QStringLiteral("contractRecords"), QStringLiteral("TfrmHeTong"),
         QStringLiteral("合同管理"), QStringLiteral("合同管理")},
        {QStringLiteral("培训记录报表"), QStringLiteral("trainingRecords"), QStringLiteral("TfrmPeiXun"),
         QStringLiteral("培训管理"), QStringLiteral("培训管理")},
        {QStringLiteral("奖惩记录报表"), QStringLiteral("rewardRecords"), QStringLiteral("TfrmJiangCheng"),
         QStringLiteral("奖惩管理"), QStringLiteral("奖惩管理")},
        {QStringLiteral("考核记录报表"), QStringLiteral("assessmentRecords"), QStringLiteral("TfrmKaohe"),
         QStringLiteral("考核管理"), QStringLiteral("考核管理")},
        {QStringLiteral("证照资料报表"), QStringLiteral("certificateRecords"), QStringLiteral("TfrmZhengZhao"),
         QStringLiteral("证照管理"), QStringLiteral("证照管理")},
        {QStringLiteral("保险记录报表"), QStringLiteral("insuranceRecords"), QStringLiteral("TfrmBaoXian"),
         QStringLiteral("保险管理"), QStringLiteral("保险管理")},
    };
    return lists;
}

// The module's list window over the current employee's rows, with its add,
// modify and delete buttons, shown modally; the archive lists again when it
// closes, as a save there may have moved the employee.
void TfrmRenShiMan::showEmployeeRecords(const EmployeeRecords &records)
{
    if (m_rs.isEmpty() || m_rs.recNo() == 0)
        return;
    ModuleEntry entry;
    entry.kind = ModuleEntry::Kind::List;
    entry.mode = ListMode::lmManage;
    entry.caption = records.menuCaption;
    entry.window = records.window;
    entry.table = records.table;
    entry.listCaption = records.caption;
    const QString condition = QStringLiteral("select * from [%1] where [员工编号]=%2 order by [编号]")
                                  .arg(records.table, sqlQuote(m_rs.value(QStringLiteral("编号")).toString()));
    entry.sqlAt = [condition](const TDataModule1 &) { return condition; };
    if (openModule(m_ctx, entry) != OpenOutcome::Shown)
        return;
    try {
        requeryForPrint(m_rs, true);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void TfrmRenShiMan::designTemplate(const ArchiveReport &report)
{
    if (const auto &design = RecordServices::current().designReport)
        design(m_rs, report.templateName, m_grid, report.printCaption);
}

void TfrmRenShiMan::saveLayoutFiles()
{
    if (!askedYes(QStringLiteral("只有当调整表格各个列的前后顺序后才使用本功能，是否确定保存当前表头数据格式？")))
        return;
    const QList<GridColumn> shown = m_grid->columns();
    const QList<GridColumn> print = ArchiveLayoutFiles::printLayoutFor(shown, m_printGrid->columns());
    QString error;
    if (!ArchiveLayoutFiles::save(shown, print, &error)) {
        sayDone(error);
        return;
    }
    m_printGrid->setColumns(print);
    sayDone(QStringLiteral("表头数据格式保存成功！"));
}

void TfrmRenShiMan::resetLayoutFiles()
{
    if (!askedYes(QStringLiteral("是否确定重置表头数据格式？")))
        return;
    QString error;
    if (!ArchiveLayoutFiles::remove(&error)) {
        sayDone(error);
        return;
    }
    try {
        applyGridLayout();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    sayDone(QStringLiteral("操作成功！"));
}
