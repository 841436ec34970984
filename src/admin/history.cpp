/*
 * Lists the history log in a grid and lets the operator query, delete, print and export its lines.
 * One record set feeds the grid, and each new list goes through openList(), which drops the marks,
 * runs the statement, rebuilds the columns and sizes them. The deletions check the operator's
 * right and the state of the list, ask, and then leave the work to the history log functions.
 * Print and export work on a snapshot of the grid; the print also puts back the column widths kept
 * from the last sizing.
 */
#include "history.h"

#include "platform/ui/barbutton.h"

#include "historyFind.h"

#include "frame/dm.h"
#include "frame/shell/pictures.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportframe.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidening = 50;
const QString kHint = u"提示"_s;
const QString kDelete = u"删除"_s;

void exclaim(const QString &text)
{
    prompt().message(text, kHint, Prompt::Icon::Exclamation);
}

bool confirmed(const QString &question)
{
    // Only a plain Yes counts; whatever else the prompt returns leaves the record alone.
    return prompt().ask(question, kDelete, Prompt::Buttons::YesNo, Prompt::Icon::Question) == Prompt::Answer::Yes;
}

} // namespace

TfrmHistory::TfrmHistory(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_rs(ctx.dm.db())
{
    setObjectName(u"frmHistory"_s);
    setWindowTitle(u"历史操作记录"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 640);
    setWindowState(Qt::WindowMaximized);
    m_rs.setObjectName(u"ADOQuery1"_s);
    // Table and key are set before the first list is opened, because the deletions write through
    // this same record set.
    prepareHistorySet(m_rs);

    auto *strip = new PictureBackground(u"report/top.jpg"_s, this);
    strip->setObjectName(u"Image1"_s);
    strip->setFixedHeight(73);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 8, 4);
    addButton(strip, "SpeedButton3", u"单个删除"_s, &TfrmHistory::deleteCurrent);
    addButton(strip, "SpeedButton1", u"批量删除"_s, &TfrmHistory::deleteMarked);
    addButton(strip, "SpeedButton4", u"记录查询"_s, &TfrmHistory::openFind);
    addButton(strip, "SpeedButton14", u"全部记录"_s, &TfrmHistory::showAll);
    addButton(strip, "SpeedButton10", u"报表打印"_s, &TfrmHistory::printReport);
    // This button is kept because showExportMenu() drops the menu beneath it.
    m_exportButton = addButton(strip, "SpeedButton7", u"导出数据"_s, &TfrmHistory::showExportMenu);
    addButton(strip, "SpeedButton8", u"关闭窗口"_s, &TfrmHistory::closeWindow);
    row->addStretch();
    m_exportMenu = exportMenu(this, u"PopupMenu5"_s, [this](ExportFormat f) { exportList(f); });

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setRecordSet(&m_rs);
    m_grid->setReadOnly(true);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    // The fixed colour of the title row.
    m_grid->view()->horizontalHeader()->setStyleSheet(
        u"QHeaderView::section { background-color: %1; }"_s.arg(winColor(13039613).name()));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(strip);
    column->addWidget(m_grid, 1);
}

TfrmHistory::~TfrmHistory() = default;

QToolButton *TfrmHistory::addButton(QWidget *bar, const char *name, const QString &caption, void (TfrmHistory::*slot)())
{
    QToolButton *button = addBarButton(bar, QString::fromLatin1(name), caption);
    connect(button, &QToolButton::clicked, this, slot);
    return button;
}

void TfrmHistory::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The error is caught here because Qt does not support exceptions leaving an event handler.
    try {
        loadUnlessPreloaded();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【历史操作记录】失败，列表是空的。"_s);
    }
}

void TfrmHistory::loadWindowData()
{
    // A DbError passes on to the caller; showAll() runs the same statement but reports the failure
    // itself.
    openList(historyListAll());
}

void TfrmHistory::openList(const HistoryStatement &statement)
{
    // The marks belong to rows of the list about to be replaced, so they go first. If open()
    // throws, the columns and the kept print widths are not touched.
    m_grid->clearMarks();
    m_rs.open(statement.sql, statement.binds);
    // The columns must exist before getGrid(), which counts and measures them.
    m_grid->setColumnsFromFields();
    getGrid();
}

void TfrmHistory::getGrid()
{
    WaitWindow wait(this);
    const int count = static_cast<int>(m_grid->columns().size());
    wait.setMaximum(count);
    wait.setPosition(0);
    m_grid->autoFitColumns();
    // Emptied first, so that no field of an earlier list keeps a width.
    m_printWidths.clear();
    for (int c = 1; c <= count; ++c) {
        wait.step(c - 1);
        // The grid numbers its columns from 1, while columns() is a list from 0, hence the c - 1
        // below. A column fitted to 120 pixels becomes 170, and 170 is kept under its field name
        // for the print.
        const int width = m_grid->columnWidth(c) + kWidening;
        m_grid->setColumnWidth(c, width);
        m_printWidths.insert(m_grid->columns().at(c - 1).field, width);
    }
    wait.setMaximum(100);
}

bool TfrmHistory::mayDelete() const
{
    if (m_ctx.dm.op.rightHistory)
        return true;
    exclaim(u"您没有操作此功能的权限！"_s);
    return false;
}

void TfrmHistory::deleteCurrent()
{
    // The right is checked first, so an operator without it is told so even when the list is
    // closed or empty. The other conditions end the call without a message.
    if (!mayDelete() || !m_rs.isOpen() || m_rs.isEmpty() || m_rs.recNo() == 0)
        return;
    if (!confirmed(u"是否确定删除当前记录？"_s))
        return;
    try {
        deleteCurrentHistory(m_rs);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"删除历史操作记录失败，没有删除任何内容。"_s);
    }
}

void TfrmHistory::deleteMarked()
{
    if (!mayDelete() || !m_rs.isOpen() || m_rs.isEmpty())
        return;
    // Taken before the deletion starts, so that the same marks can be set again if it fails.
    const QList<RecordSet::Bookmark> marks = m_grid->markedBookmarks();
    // Marking one line is not enough: it brings the hint, and two lines or more go on to the
    // question.
    if (marks.size() < 2) {
        exclaim(u"请按住【shift】键用鼠标选中多条记录！"_s);
        return;
    }
    if (prompt().ask(u"是否确定删除所选择的记录？"_s, kDelete, Prompt::Buttons::YesNo, Prompt::Icon::Question)
        == Prompt::Answer::No)
        return;
    try {
        WaitWindow wait(this);
        wait.setMaximum(static_cast<int>(marks.size()));
        deleteHistoryLines(m_rs, marks, [&wait](int i) { wait.step(i); });
        wait.setMaximum(100);
    } catch (const DbError &e) {
        // Nothing was deleted: the same lines stay marked for another try.
        m_grid->setMarkedBookmarks(marks);
        KorvanApplication::showFailure(e, u"批量删除历史操作记录失败，没有删除任何内容。"_s);
        // Leaves before clearMarks() below, which would undo the marks just set again.
        return;
    }
    m_grid->clearMarks();
}

void TfrmHistory::openFind()
{
    if (auto *find = m_ctx.windows.as<TfrmHistoryFind>(u"TfrmHistoryFind"_s))
        find->exec();
}

void TfrmHistory::showAll()
{
    try {
        openList(historyListAll());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【历史操作记录】失败，列表是空的。"_s);
    }
}

GridSnapshot TfrmHistory::printSnapshot() const
{
    GridSnapshot grid = m_grid->snapshot(historyReportTitle());
    // Counts the visible columns passed so far, which is the place of the column in the snapshot.
    // With column 2 of 3 hidden, column 3 is written to grid.columns[1].
    int shown = 0;
    for (int c = 1; c <= m_grid->columns().size(); ++c) {
        if (!m_grid->isColumnVisible(c))
            continue;
        // A field without a kept width gives -1, and the snapshot's own width then stays.
        const int width = m_printWidths.value(m_grid->columns().at(c - 1).field, -1);
        if (width > 0 && shown < grid.columns.size())
            grid.columns[shown].width = width;
        ++shown;
    }
    return grid;
}

void TfrmHistory::printReport()
{
    if (!m_rs.isOpen())
        return;
    PreviewCall::gridReport(printSnapshot(), historyReportTitle(), printDateHeader(), this);
}

void TfrmHistory::showExportMenu()
{
    popupUnder(m_exportButton, m_exportMenu);
}

void TfrmHistory::exportList(ExportFormat format)
{
    ::exportGrid(m_grid->snapshot(historyReportTitle()), format, this);
}

void TfrmHistory::closeWindow()
{
    close();
}

void registerHistoryViewer(WindowRegistry &windows)
{
    // The names must stay the same as those openFind() and TfrmHistoryFind::runQuery() look the
    // windows up by.
    windows.add(u"TfrmHistory"_s, [](ShellContext &ctx) { return new TfrmHistory(ctx); });
    windows.add(u"TfrmHistoryFind"_s, [](ShellContext &ctx) { return new TfrmHistoryFind(ctx); });
}
