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

namespace {

constexpr int kWidening = 50;
const QString kHint = QStringLiteral("提示");
const QString kDelete = QStringLiteral("删除");

void exclaim(const QString &text)
{
    prompt().message(text, kHint, Prompt::Icon::Exclamation);
}

bool confirmed(const QString &question)
{
    return prompt().ask(question, kDelete, Prompt::Buttons::YesNo, Prompt::Icon::Question) == Prompt::Answer::Yes;
}

} // namespace

TfrmHistory::TfrmHistory(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_rs(ctx.dm.db())
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("历史操作记录"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 640);
    setWindowState(Qt::WindowMaximized);
    m_rs.setObjectName(QStringLiteral("ADOQuery1"));
    prepareHistorySet(m_rs);

    auto *strip = new PictureBackground(QStringLiteral("report/top.jpg"), this);
    strip->setObjectName(QStringLiteral("Image1"));
    strip->setFixedHeight(73);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 8, 4);
    addButton(strip, "SpeedButton3", QStringLiteral("单个删除"), &TfrmHistory::deleteCurrent);
    addButton(strip, "SpeedButton1", QStringLiteral("批量删除"), &TfrmHistory::deleteMarked);
    addButton(strip, "SpeedButton4", QStringLiteral("记录查询"), &TfrmHistory::openFind);
    addButton(strip, "SpeedButton14", QStringLiteral("全部记录"), &TfrmHistory::showAll);
    addButton(strip, "SpeedButton10", QStringLiteral("报表打印"), &TfrmHistory::printReport);
    m_exportButton = addButton(strip, "SpeedButton7", QStringLiteral("导出数据"), &TfrmHistory::showExportMenu);
    addButton(strip, "SpeedButton8", QStringLiteral("关闭窗口"), &TfrmHistory::closeWindow);
    row->addStretch();
    m_exportMenu = exportMenu(this, QStringLiteral("PopupMenu5"), [this](ExportFormat f) { exportList(f); });

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setRecordSet(&m_rs);
    m_grid->setReadOnly(true);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    // The fixed colour of the title row.
    m_grid->view()->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; }").arg(winColor(13039613).name()));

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
    try {
        loadUnlessPreloaded();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void TfrmHistory::loadWindowData()
{
    openList(historyListAll());
}

void TfrmHistory::openList(const HistoryStatement &statement)
{
    m_grid->clearMarks();
    m_rs.close();
    m_rs.open(statement.sql, statement.binds);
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
    m_printWidths.clear();
    for (int c = 1; c <= count; ++c) {
        wait.step(c - 1);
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
    exclaim(QStringLiteral("您没有操作此功能的权限！"));
    return false;
}

void TfrmHistory::deleteCurrent()
{
    if (!mayDelete() || !m_rs.isOpen() || m_rs.isEmpty() || m_rs.recNo() == 0)
        return;
    if (!confirmed(QStringLiteral("是否确定删除当前记录？")))
        return;
    try {
        deleteCurrentHistory(m_rs);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void TfrmHistory::deleteMarked()
{
    if (!mayDelete() || !m_rs.isOpen() || m_rs.isEmpty())
        return;
    const QList<RecordSet::Bookmark> marks = m_grid->markedBookmarks();
    if (marks.size() < 2) {
        exclaim(QStringLiteral("请按住【shift】键用鼠标选中多条记录！"));
        return;
    }
    if (prompt().ask(QStringLiteral("是否确定删除所选择的记录？"), kDelete, Prompt::Buttons::YesNo, Prompt::Icon::Question)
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
        KorvanApplication::showFailure(e);
        return;
    }
    m_grid->clearMarks();
}

void TfrmHistory::openFind()
{
    if (auto *find = m_ctx.windows.as<TfrmHistoryFind>(QStringLiteral("TfrmHistoryFind")))
        find->exec();
}

void TfrmHistory::showAll()
{
    try {
        openList(historyListAll());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

GridSnapshot TfrmHistory::printSnapshot() const
{
    GridSnapshot grid = m_grid->snapshot(historyReportTitle());
    int shown = 0;
    for (int c = 1; c <= m_grid->columns().size(); ++c) {
        if (!m_grid->isColumnVisible(c))
            continue;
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
    windows.add(QStringLiteral("TfrmHistory"), [](ShellContext &ctx) { return new TfrmHistory(ctx); });
    windows.add(QStringLiteral("TfrmHistoryFind"), [](ShellContext &ctx) { return new TfrmHistoryFind(ctx); });
}
