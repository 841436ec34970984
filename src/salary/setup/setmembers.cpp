#include "setmembers.h"

#include "salarymonths.h"
#include "salarysets.h"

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

namespace {

using S = QString;

const S kSet = S("工资帐套");
const S kReport = S("gzztYg");

} // namespace

TfrmSetGzztYG::TfrmSetGzztYG(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_sets(ctx.dm.db())
    , m_members(ctx.dm.db())
{
    setObjectName(S("frmSetGzztYG"));
    setWindowTitle(S("设置工资帐套人员"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 640);
    setWindowState(Qt::WindowMaximized);
    m_sets.setObjectName(S("ADOQuery1"));
    m_sets.setTable(S("工资帐套"));
    m_members.setObjectName(S("ADOQuery2"));
    m_members.setTable(S("工资帐套员工"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    bar->setObjectName(S("Image1"));
    auto *barRow = new QHBoxLayout(bar);
    QToolButton *add = addBarButton(bar, S("SpeedButton1"), S("添加人员"));
    QToolButton *remove = addBarButton(bar, S("SpeedButton2"), S("移去人员"));
    QToolButton *removeMarked = addBarButton(bar, S("SpeedButton3"), S("批量删除"));
    QToolButton *import = addBarButton(bar, S("SpeedButton4"), S("导入数据"));
    import->setToolTip(S("从Excel导入数据到本系统"));
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(S("PopupMenu1"));
    m_printMenu->addAction(S("打印帐套人员报表"), this, &TfrmSetGzztYG::printMembers);
    m_printMenu->addAction(S("设计帐套人员报表"), this, &TfrmSetGzztYG::designMembers);
    QMenu *exports = exportMenu(this, S("PopupMenu2"), [this](ExportFormat format) {
        ::exportGrid(m_memberGrid->snapshot(windowTitle()), format, this);
    });
    addMenuButton(bar, S("SpeedButton5"), S("报表打印"), m_printMenu);
    addMenuButton(bar, S("SpeedButton6"), S("导出数据"), exports);
    QToolButton *close = addBarButton(bar, S("SpeedButton7"), S("关闭窗口"));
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
    m_memberGrid->setObjectName(S("DBGridEh2"));
    m_memberGrid->setRecordSet(&m_members);
    GridColumn set = codeColumn(kSet, 100);
    set.footer = GridColumn::Footer::Text;
    set.footerText = S("合计");
    GridColumn number = codeColumn(S("员工编号"), 80);
    number.footer = GridColumn::Footer::Count;
    m_memberGrid->setColumns({set, number, codeColumn(S("员工姓名"), 70), codeColumn(S("所属部门"), 200)});
    m_memberGrid->setReadOnly(true);
    m_memberGrid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    right->addWidget(m_memberGrid, 1);

    connect(&m_sets, &RecordSet::currentChanged, this, [this] { loadMembers(); });
}

void TfrmSetGzztYG::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    try {
        m_sets.close();
        m_sets.open(S("select * from [工资帐套] order by [sid]"));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    loadMembers();
}

void TfrmSetGzztYG::loadMembers()
{
    m_members.close();
    m_memberGrid->clearMarks();
    if (!m_sets.isOpen() || m_sets.isEmpty()) {
        m_setLabel->clear();
        return;
    }
    const QString set = m_sets.value(kSet).toString();
    m_setLabel->setText(set);
    try {
        m_members.open(S("select * from [工资帐套员工] where [工资帐套]=? order by [员工编号],[sid]"), {set});
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

bool TfrmSetGzztYG::haveSet() const
{
    if (m_sets.isOpen() && !m_sets.isEmpty())
        return true;
    prompt().message(S("请先建立工资帐套！"), S("提示"), Prompt::Icon::Exclamation);
    return false;
}

void TfrmSetGzztYG::addMembers()
{
    if (!haveSet())
        return;
    const auto &pick = RecordServices::current().pickEmployees;
    if (!pick || !pick())
        return;
    try {
        WaitWindow wait(this);
        SalaryMembers::addPicked(m_ctx.dm.db(), m_sets.value(kSet).toString(), m_ctx.dm.op.oprName);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    loadMembers();
}

void TfrmSetGzztYG::removeMember()
{
    if (!haveSet())
        return;
    if (!m_members.isOpen() || m_members.isEmpty())
        return;
    if (prompt().ask(S("是否确定移去当前人员？"), S("删除确认"), Prompt::Buttons::YesNo, Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return;
    try {
        RecordActions::deleteCurrent(m_members);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void TfrmSetGzztYG::removeMarked()
{
    if (!m_sets.isOpen() || m_sets.isEmpty())
        return;
    deleteMarkedRows(m_memberGrid, m_members, this);
}

void TfrmSetGzztYG::importMembers()
{
    importExcelInto(m_ctx, S("导入数据_工资帐套人员"), S("工资帐套员工"), this);
    loadMembers();
}

void TfrmSetGzztYG::printMembers()
{
    if (m_sets.isEditing())
        m_sets.cancel();
    if (const auto &print = RecordServices::current().printReport)
        print(m_members, kReport, m_memberGrid, windowTitle());
}

void TfrmSetGzztYG::designMembers()
{
    if (const auto &design = RecordServices::current().designReport)
        design(m_members, kReport, m_memberGrid, windowTitle());
}
