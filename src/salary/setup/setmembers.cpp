/*
 * Shows the salary sets on the left and the members of the current set on the right, and adds,
 * removes, imports, prints and exports those members. Moving to another set fires currentChanged,
 * which runs loadMembers; showing the window and the commands that write past m_members call it
 * directly. The current row of m_sets thus decides what the right pane holds and which set
 * addMembers fills. Picking employees and the two report commands go through RecordServices, whose
 * entries may be empty.
 */
#include "setmembers.h"

#include "salarymonths.h"
#include "salarysets.h"

#include "frame/scope.h"

#include "frame/dm.h"
#include "frame/records/codetableeditor.h"
#include "platform/ui/recordsetmodel.h"
#include "frame/records/gridcommands.h"
#include "frame/records/recordactions.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kSet = u"工资帐套"_s;
const QString kReport = u"gzztYg"_s;

} // namespace

TfrmSetGzztYG::TfrmSetGzztYG(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_sets(ctx.dm.db())
    , m_members(ctx.dm.db())
{
    setObjectName(u"frmSetGzztYG"_s);
    setWindowTitle(u"设置工资帐套人员"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The size the window returns to when the user leaves the maximised state set below.
    resize(1000, 640);
    setWindowState(Qt::WindowMaximized);
    m_sets.setObjectName(u"ADOQuery1"_s);
    m_sets.setTable(u"工资帐套"_s);
    m_members.setObjectName(u"ADOQuery2"_s);
    m_members.setTable(u"工资帐套员工"_s);
    guardEmployeeRows(m_members, u"员工编号"_s, ctx.dm.op);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    bar->setObjectName(u"Image1"_s);
    auto *barRow = new QHBoxLayout(bar);
    QToolButton *add = addBarButton(bar, u"SpeedButton1"_s, u"添加人员"_s);
    QToolButton *remove = addBarButton(bar, u"SpeedButton2"_s, u"移去人员"_s);
    QToolButton *removeMarked = addBarButton(bar, u"SpeedButton3"_s, u"批量删除"_s);
    QToolButton *import = addBarButton(bar, u"SpeedButton4"_s, u"导入数据"_s);
    import->setToolTip(u"从Excel导入数据到本系统"_s);
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(u"PopupMenu1"_s);
    m_printMenu->addAction(u"打印帐套人员报表"_s, this, &TfrmSetGzztYG::printMembers);
    m_printMenu->addAction(u"设计帐套人员报表"_s, this, &TfrmSetGzztYG::designMembers);
    // m_memberGrid has no value yet at this point. The callback reads it through `this` when it is
    // called, so it must not run before the constructor has created the grid.
    QMenu *exports = exportMenu(this, u"PopupMenu2"_s, [this](ExportFormat format) {
        ::exportGrid(m_memberGrid->snapshot(windowTitle()), format, this);
    });
    addMenuButton(bar, u"SpeedButton5"_s, u"报表打印"_s, m_printMenu);
    addMenuButton(bar, u"SpeedButton6"_s, u"导出数据"_s, exports);
    QToolButton *close = addBarButton(bar, u"SpeedButton7"_s, u"关闭窗口"_s);
    barRow->addStretch();
    column->addWidget(bar);
    connect(add, &QToolButton::clicked, this, &TfrmSetGzztYG::addMembers);
    connect(remove, &QToolButton::clicked, this, &TfrmSetGzztYG::removeMember);
    connect(removeMarked, &QToolButton::clicked, this, &TfrmSetGzztYG::removeMarked);
    connect(import, &QToolButton::clicked, this, &TfrmSetGzztYG::importMembers);
    connect(close, &QToolButton::clicked, this, &QDialog::close);

    const SetPanes panes = addSetPanes(this, column, &m_sets, ctx.dm.oddRowColor);
    m_setGrid = panes.sets;
    m_setLabel = panes.setLabel;
    QVBoxLayout *right = panes.right;
    m_memberGrid = new DataGrid(this);
    m_memberGrid->setObjectName(u"DBGridEh2"_s);
    m_memberGrid->setRecordSet(&m_members);
    GridColumn set = codeColumn(kSet, 100);
    set.footer = GridColumn::Footer::Text;
    set.footerText = u"合计"_s;
    GridColumn number = codeColumn(u"员工编号"_s, 80);
    number.footer = GridColumn::Footer::Count;
    m_memberGrid->setColumns({set, number, codeColumn(u"员工姓名"_s, 70), codeColumn(u"所属部门"_s, 200)});
    m_memberGrid->setReadOnly(true);
    m_memberGrid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    right->addWidget(m_memberGrid, 1);

    // Connected last because loadMembers uses m_memberGrid and m_setLabel, which have to exist by
    // then. The sets themselves are opened in showEvent.
    connect(&m_sets, &RecordSet::currentChanged, this, [this] { loadMembers(); });
}

void TfrmSetGzztYG::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    try {
        m_sets.open(u"select * from [工资帐套] order by [sid]"_s);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【工资帐套】失败，列表是空的。"_s);
    }
    // Runs after a failed read too: loadMembers copes with a closed record set and then clears the
    // label and the members, so the right pane never shows a set that the left one lacks.
    loadMembers();
}

void TfrmSetGzztYG::loadMembers()
{
    m_members.close();
    // removeMarked works on the marks of this grid, so marks made in one set must not carry over
    // to the rows of the next.
    m_memberGrid->clearMarks();
    // The early return leaves m_members closed, which is why removeMember tests isOpen before
    // isEmpty.
    if (!m_sets.isOpen() || m_sets.isEmpty()) {
        m_setLabel->clear();
        return;
    }
    const QString set = m_sets.value(kSet).toString();
    m_setLabel->setText(set);
    try {
        // The set's name is bound as a parameter, so quotes in it do no harm. [sid] settles the
        // order of rows with the same 员工编号.
        m_members.open(u"select * from [工资帐套员工] where [工资帐套]=? order by [员工编号],[sid]"_s, {set});
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取工资帐套【%1】的人员失败，列表是空的。"_s.arg(set));
    }
}

bool TfrmSetGzztYG::haveSet() const
{
    if (m_sets.isOpen() && !m_sets.isEmpty())
        return true;
    prompt().message(u"请先建立工资帐套！"_s, u"提示"_s, Prompt::Icon::Exclamation);
    return false;
}

void TfrmSetGzztYG::addMembers()
{
    if (!haveSet())
        return;
    const auto &pick = RecordServices::current().pickEmployees;
    // Stops when no picker is installed or when it returns false. The picked employees are not
    // handed over here: addPicked gets only the database, the department right, the set's name and
    // the operator's name.
    if (!pick || !pick())
        return;
    try {
        // Lives until the end of the try block. When addPicked throws, it is destroyed before the
        // catch block runs, so the failure message does not appear together with the wait window.
        WaitWindow wait(this);
        SalaryMembers::addPicked(m_ctx.dm.db(), m_ctx.dm.op.depRight, m_sets.value(kSet).toString(), m_ctx.dm.op.oprName);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"添加工资帐套人员失败，没有保存任何内容。"_s);
        return;
    }
    // addPicked writes through the database and not through m_members, so the grid shows the new
    // rows only after a fresh read.
    loadMembers();
}

void TfrmSetGzztYG::removeMember()
{
    if (!haveSet())
        return;
    if (!m_members.isOpen() || m_members.isEmpty())
        return;
    if (prompt().ask(u"是否确定移去当前人员？"_s, u"删除确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return;
    try {
        // The deletion goes through m_members itself, so no loadMembers follows as it does after
        // adding.
        RecordActions::deleteCurrent(m_members);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"删除工资帐套人员失败，没有删除任何内容。"_s);
    }
}

void TfrmSetGzztYG::removeMarked()
{
    // Without a set this returns silently, unlike addMembers and removeMember, which tell the user
    // through haveSet.
    if (!m_sets.isOpen() || m_sets.isEmpty())
        return;
    deleteMarkedRows(m_memberGrid, m_members, this);
}

void TfrmSetGzztYG::importMembers()
{
    // The import is given the table and not the current set, so it needs no haveSet. The members
    // are read again whatever its outcome.
    importExcelInto(m_ctx, u"导入数据_工资帐套人员"_s, u"工资帐套员工"_s, this);
    loadMembers();
}

void TfrmSetGzztYG::printMembers()
{
    // An edit still open in the sets is dropped, not posted, before the report runs.
    if (m_sets.isEditing())
        m_sets.cancel();
    if (const auto &print = RecordServices::current().printReport)
        print(m_members, kReport, m_memberGrid, windowTitle());
}

void TfrmSetGzztYG::designMembers()
{
    // Passes the same report name and the same rows as printMembers. Without an installed service
    // nothing happens.
    if (const auto &design = RecordServices::current().designReport)
        design(m_members, kReport, m_memberGrid, windowTitle());
}
