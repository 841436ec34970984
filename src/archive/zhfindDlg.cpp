/*
 * Shows the rows of a combined query in a visible grid and keeps a second, hidden grid on the same
 * record set for printing. The caller sets the record set first and then shows the window; the
 * show event builds the columns and copies the fitted widths to the hidden grid. Export takes its
 * data from the visible grid, the report from the hidden one. Printing, opening the export menu
 * and exporting each check the print right first.
 */
#include "zhfindDlg.h"

#include "frame/dm.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportframe.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/waitwindow.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kCaption = u"高级综合查询"_s;
// Room added to each fitted column.
constexpr int kExtraWidth = 20;
} // namespace

TfrmZhfind::TfrmZhfind(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_grid(new DataGrid(this))
    , m_printGrid(new DataGrid(this))
{
    setObjectName(u"frmZhfind"_s);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setReadOnly(true);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    m_grid->model()->setFirstColColor(winColor(ctx.dm.firstColColor));
    m_printGrid->setObjectName(u"DBGrid1"_s);
    m_printGrid->setReadOnly(true);
    m_printGrid->hide();

    auto *bar = new QWidget(this);
    bar->setObjectName(u"Image1"_s);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    // Creates a button, gives it its icon and connects it to a slot. The button is returned
    // because the export menu needs its own as the place to open under.
    const auto add = [&](const char *name, const char *caption, ActionKind icon, void (TfrmZhfind::*slot)()) {
        QToolButton *b = addBarButton(bar, QString::fromLatin1(name), QString::fromUtf8(caption), QSize(72, 46));
        setActionIcon(b, icon);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    add("SpeedButton1", "报表打印", ActionKind::Print, &TfrmZhfind::printReport);
    m_exportButton = add("SpeedButton2", "导出数据", ActionKind::Export, &TfrmZhfind::showExportMenu);
    add("SpeedButton3", "关闭窗口", ActionKind::Close, &TfrmZhfind::closeWindow);
    barLayout->addStretch();
    m_exportMenu = exportMenu(this, u"PopupMenu5"_s, [this](ExportFormat f) { exportRows(f); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_printGrid);
    resize(900, 600);
}

void TfrmZhfind::setDataSet(RecordSet *rows)
{
    // Both grids get the same record set, so the report prints the rows that are on screen. The
    // window does not delete it here.
    m_grid->setRecordSet(rows);
    m_printGrid->setRecordSet(rows);
}

void TfrmZhfind::showEvent(QShowEvent *event)
{
    // There is no first-time guard: each show event builds and fits the columns again.
    QDialog::showEvent(event);
    getGrid();
}

void TfrmZhfind::getGrid()
{
    m_grid->setColumnsFromFields();
    m_printGrid->setColumnsFromFields();
    const int count = static_cast<int>(m_grid->columns().size());
    WaitWindow wait(this);
    wait.setMaximum(count);
    // The fit must come before the loop, which reads its widths. A column fitted to 80 becomes 100
    // in both grids; the hidden grid is not fitted itself and takes the visible one's width.
    m_grid->autoFitColumns();
    for (int c = 1; c <= count; ++c) {
        // Columns count from 1, while the progress shows those already done: three columns give 0,
        // 1, 2, and the call after the loop gives 3.
        wait.step(c - 1);
        const int width = m_grid->columnWidth(c) + kExtraWidth;
        m_grid->setColumnWidth(c, width);
        m_printGrid->setColumnWidth(c, width);
    }
    wait.setPosition(count);
}

void TfrmZhfind::printReport()
{
    if (!checkPrintRight(m_ctx.dm.op))
        return;
    PreviewCall::gridReport(m_printGrid->snapshot(), u"综合查询\r\n\r\n"_s, printDateHeader(), this);
}

void TfrmZhfind::showExportMenu()
{
    if (!checkPrintRight(m_ctx.dm.op))
        return;
    popupUnder(m_exportButton, m_exportMenu);
}

void TfrmZhfind::exportRows(ExportFormat format)
{
    // Tested again here because this runs from the menu's callback, separately from the test that
    // let the menu open.
    if (!checkPrintRight(m_ctx.dm.op))
        return;
    ::exportGrid(m_grid->snapshot(kCaption), format, this);
}

void TfrmZhfind::closeWindow()
{
    // Closes with an explicit result, so an exec() call that is waiting returns Rejected.
    done(QDialog::Rejected);
}
