/*
 * Builds and runs the work-log monitor dialog, in which one record set, m_rs, feeds the grid that
 * the export and the print take their snapshots from. Showing the dialog empties the tree and the
 * list and sets the day to today; rows appear once a node is clicked or the count is started. The
 * count has WorkLog::markDay process the picked day before it lists everyone. A tree click just
 * runs a query, so changing the date alone does not alter the marks shown. Database errors end in
 * a message here and are not passed on to Qt's event loop.
 */
#include "jkrizhi.h"

#include "platform/ui/actionicons.h"
#include "platform/ui/barbutton.h"

#include "setYgPass.h"
#include "worklog.h"

#include "frame/dm.h"
#include "frame/dmtrees.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportframe.h"
#include "platform/text/clock.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datebox.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Serves as window title, snapshot title and report title, so a change here shows in all three.
const QString kCaption = u"员工日志监控"_s;
// The picture of the company node, which lists every employee.
constexpr int kCompanyPicture = 2;

void showError(const DbError &e, const QString &sentence)
{
    KorvanApplication::showFailure(e, sentence);
}

} // namespace

// The context is held by reference and must outlive the dialog. The tree, date box and grid are
// child widgets, which the dialog deletes.
TfrmJkrizhi::TfrmJkrizhi(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_rs(ctx.dm.db())
    , m_tree(new QTreeWidget(this))
    , m_day(new DateBox(pickDateInto, this))
    , m_grid(new DataGrid(this))
{
    setObjectName(u"frmJkrizhi"_s);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(741, 455);
    m_rs.setObjectName(u"ADOQuery1"_s);

    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setCursor(Qt::PointingHandCursor);
    m_tree->setFixedWidth(200);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { listDepartment(item); });

    m_day->setObjectName(u"DateTimePicker1"_s);

    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setRecordSet(&m_rs);
    // The field names must match the columns that the WorkLog queries return; the titles are free,
    // as 日志 under the heading 是否写日志 shows.
    m_grid->setColumns({
        GridColumn{.field = u"编号"_s, .title = u"编号"_s, .width = 70,
                   .footer = GridColumn::Footer::Text, .footerText = u"合计"_s},
        GridColumn{.field = u"姓名"_s, .title = u"姓名"_s, .width = 70,
                   .footer = GridColumn::Footer::Count},
        GridColumn{.field = u"所属部门"_s, .title = u"所属部门"_s, .width = 150},
        GridColumn{.field = u"日志"_s, .title = u"是否写日志"_s, .width = 70},
    });
    m_grid->setReadOnly(true);
    // Keeps 编号 and 姓名 in view while the other columns scroll.
    m_grid->setFrozenColumns(2);
    m_grid->setFooterVisible(true);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    m_grid->model()->setFirstColColor(winColor(ctx.dm.firstColColor));

    auto *dayRow = new QHBoxLayout;
    dayRow->addWidget(new QLabel(u"选择日期"_s, this));
    dayRow->addWidget(m_day);
    dayRow->addStretch();
    auto *list = new QVBoxLayout;
    list->addLayout(dayRow);
    list->addWidget(m_grid, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addLayout(list, 1);
    layout->addWidget(buildButtons());
}

TfrmJkrizhi::~TfrmJkrizhi() = default;

QWidget *TfrmJkrizhi::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    // Returns the button because the export button is needed later as the anchor of its menu; the
    // other results are dropped.
    const auto add = [&](const char *name, const char *caption, ActionKind icon, void (TfrmJkrizhi::*slot)()) {
        QToolButton *b = addBarButton(panel, QString::fromLatin1(name), QString::fromUtf8(caption), QSize(72, 46));
        setActionIcon(b, icon);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    add("SpeedButton4", "开始统计", ActionKind::Chart, &TfrmJkrizhi::startCount);
    m_exportButton = add("SpeedButton7", "导出数据", ActionKind::Export, &TfrmJkrizhi::showExportMenu);
    add("SpeedButton10", "报表打印", ActionKind::Print, &TfrmJkrizhi::printReport);
    add("SpeedButton8", "关闭窗口", ActionKind::Close, &TfrmJkrizhi::closeWindow);
    column->addStretch();
    m_exportMenu = exportMenu(this, u"PopupMenu5"_s, [this](ExportFormat f) { exportList(f); });
    return panel;
}

void TfrmJkrizhi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The old tree and rows go before the query runs, so a failed read leaves an empty form, as the
// message says.
void TfrmJkrizhi::FormShow()
{
    m_tree->clear();
    m_rs.close();
    m_day->setDate(Clock::today());
    try {
        fillTreeNodes(m_tree, WorkLog::monitorTree(m_ctx.dm.db(), m_ctx.dm.companyName));
    } catch (const DbError &e) {
        showError(e, u"读取【员工日志监控】的部门失败，列表是空的。"_s);
        return;
    }
    // An empty tree has no first item, hence the test.
    if (QTreeWidgetItem *company = m_tree->topLevelItem(0))
        company->setIcon(0, style()->standardIcon(QStyle::SP_ComputerIcon));
}

void TfrmJkrizhi::openList(const QString &sql)
{
    try {
        m_rs.open(sql);
    } catch (const DbError &e) {
        showError(e, u"读取【员工日志】失败，列表是空的。"_s);
    }
}

// The marks must be written before everyoneSql reads them. If markDay fails, the method returns
// and the rows listed before stay in the grid.
void TfrmJkrizhi::startCount()
{
    const std::optional<QDate> day = m_day->requireDate(u"选择日期"_s);
    if (!day)
        return;
    try {
        WorkLog::markDay(m_ctx.dm.db(), *day);
    } catch (const DbError &e) {
        showError(e, u"统计员工日志失败，没有保存任何内容。"_s);
        return;
    }
    openList(WorkLog::everyoneSql());
}

// Lists stored marks without counting again. The node's path, built by getNodePath, selects the
// departments.
void TfrmJkrizhi::listDepartment(QTreeWidgetItem *node)
{
    if (!node)
        return;
    node->setExpanded(true);
    // Both tests are needed: a node with picture 2 that has a parent is still listed by its
    // department path.
    if (node->data(0, kTreePictureRole).toInt() == kCompanyPicture && !node->parent())
        openList(WorkLog::everyoneSql());
    else
        openList(WorkLog::departmentSql(getNodePath(node)));
}

void TfrmJkrizhi::showExportMenu()
{
    popupUnder(m_exportButton, m_exportMenu);
}

// The leading :: on the call picks the global export function. What is exported is the grid's
// present content, not a new query.
void TfrmJkrizhi::exportList(ExportFormat format)
{
    ::exportGrid(m_grid->snapshot(kCaption), format, this);
}

void TfrmJkrizhi::printReport()
{
    PreviewCall::gridReport(m_grid->snapshot(kCaption), kCaption, printDateHeader(), this);
}

void TfrmJkrizhi::closeWindow()
{
    done(QDialog::Rejected);
}

// The lambdas build a window when the registry calls them, so registering creates no window yet.
void registerWorkLogWindows(WindowRegistry &windows)
{
    windows.add(u"TfrmJkrizhi"_s, [](ShellContext &ctx) { return new TfrmJkrizhi(ctx); });
    windows.add(u"TfrmSetYgPass"_s, [](ShellContext &ctx) { return new TfrmSetYgPass(ctx); });
}
