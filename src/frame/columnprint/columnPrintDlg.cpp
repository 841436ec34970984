/*
 * Shows a check list of columns beside a grid of the caller's rows, and prints the grid as it
 * stands. The constructor builds the widgets and setSetup gives them their names, captions and
 * columns; each showing refills the list through formShow. Ticks, clicks, buttons and new widths
 * lead to showSelGird, which carries the list's state over to the grid. m_filling silences the
 * list's change signal while code alters the items, so the grid is updated once at the end.
 */
#include "columnPrintDlg.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"

#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportframe.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/outputright.h"
#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The list's columns.
constexpr int kTitle = 0;
constexpr int kWidth = 1;
// Hidden from the user, this column holds the field name that ties a list row to its grid column.
constexpr int kColumn = 2;
constexpr int kDecimals = 3;

} // namespace

TfrmSelPrint::TfrmSelPrint(ShellContext &ctx, SelPrint::Setup setup, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setWindowFlags(withMaximiseButtonFlags());
    resize(1000, 640);
    setWindowState(Qt::WindowMaximized);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"ListView1"_s);
    m_list->setHeaderLabels({u"标题名"_s, u"宽度"_s, u"列名"_s});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setToolTip(u"双击修改宽度"_s);
    m_list->setColumnWidth(kTitle, 120);
    m_list->setColumnWidth(kWidth, 60);
    m_list->setColumnHidden(kColumn, true);

    m_grid = new DataGrid(this);
    m_grid->setReadOnly(true);

    auto *selectAll = dialogButton(this, "SpeedButton1", u"全选"_s);
    auto *selectNone = dialogButton(this, "SpeedButton3", u"全不选"_s);
    m_adjust = dialogButton(this, "BitBtn2", QString());
    m_print = dialogButton(this, "BitBtn1", QString());

    auto *left = new QWidget(this);
    m_side = new QVBoxLayout(left);
    m_side->setContentsMargins(0, 0, 0, 0);
    m_side->addWidget(m_list, 1);
    auto *ticks = new QHBoxLayout;
    ticks->addWidget(selectAll);
    ticks->addWidget(selectNone);
    m_side->addLayout(ticks);
    auto *actions = new QHBoxLayout;
    actions->addWidget(m_adjust);
    actions->addWidget(m_print);
    m_side->addLayout(actions);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(m_grid);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 780});
    auto *main = new QVBoxLayout(this);
    main->addWidget(split);

    connect(selectAll, &QPushButton::clicked, this, &TfrmSelPrint::checkAll);
    connect(selectNone, &QPushButton::clicked, this, &TfrmSelPrint::uncheckAll);
    connect(m_adjust, &QPushButton::clicked, this, &TfrmSelPrint::adjustGrid);
    connect(m_print, &QPushButton::clicked, this, &TfrmSelPrint::preview);
    // A mouse click on a box can apply the list twice, here and through itemChanged below. That
    // does no harm, since applying the same state again gives the same grid.
    connect(m_list, &QTreeWidget::itemClicked, this, &TfrmSelPrint::refreshGrid);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TfrmSelPrint::editWidth);
    // A box ticked from the keyboard shows at once too.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        // Only the title column carries a tick box; changes to the other columns' text do not need
        // an apply from here.
        if (column == kTitle && !m_filling)
            showSelGird();
    });

    // Comes last because setSetup writes to the grid, the list and both buttons, which must exist
    // by then.
    setSetup(std::move(setup));
}

void TfrmSelPrint::setSetup(SelPrint::Setup setup)
{
    m_setup = std::move(setup);
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    m_grid->setObjectName(m_setup.gridName);
    // No column is frozen while the columns are exchanged; the new Setup's count is set once its
    // columns are in place.
    m_grid->setFrozenColumns(0);
    m_grid->setColumns(m_setup.gridColumns);
    m_grid->setFrozenColumns(m_setup.keyColumns);
    m_adjust->setText(m_setup.adjustCaption);
    m_print->setText(m_setup.printCaption);
    // The fourth column exists only for a Setup that lists decimals, so it is named and hidden
    // only then.
    m_list->setColumnCount(m_setup.listDecimals ? 4 : 3);
    if (m_setup.listDecimals) {
        m_list->headerItem()->setText(kDecimals, u"位数"_s);
        m_list->setColumnHidden(kDecimals, true);
    }
}

void TfrmSelPrint::setDataSet(RecordSet *rows)
{
    // Without this, the end of an earlier record set would empty the grid although it already
    // shows another one.
    if (m_rows)
        disconnect(m_rows, &QObject::destroyed, this, nullptr);
    m_rows = rows;
    m_grid->setRecordSet(rows);
    // The caller may free its rows while this window lives on.
    if (rows)
        connect(rows, &QObject::destroyed, this, [this] { m_grid->setRecordSet(nullptr); });
}

int TfrmSelPrint::exec()
{
    if (!OutputRight::granted())
        return QDialog::Rejected;
    return QDialog::exec();
}

void TfrmSelPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is restored
    // after being minimised. Skipping them keeps the ticks and widths the user has chosen.
    if (!event->spontaneous())
        formShow();
}

void TfrmSelPrint::formShow()
{
    {
        // The inner block ends the guard before showSelGird runs. Without the guard, every item
        // ticked below would apply the whole list to the grid.
        const QScopedValueRollback filling(m_filling, true);
        m_list->clear();
        QList<SelPrint::ListRow> rows;
        if (m_setup.listRows) {
            try {
                rows = m_setup.listRows(m_ctx.dm.db());
            } catch (const DbError &e) {
                // After a failed read the window still opens: rows stays empty, and showSelGird
                // then only hides the hiddenFirst columns.
                KorvanApplication::showFailure(e, u"读取要打印的记录失败，列表是空的。"_s);
            }
        }
        QList<QTreeWidgetItem *> items;
        items.reserve(rows.size());
        for (const SelPrint::ListRow &row : std::as_const(rows)) {
            QStringList texts{row.title, row.width, row.column};
            if (m_setup.listDecimals)
                texts << QString::number(row.decimals);
            auto *item = new QTreeWidgetItem(texts);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(kTitle, Qt::Unchecked);
            // Kept as item data as well, so tickedRows can return the decimals even when the list
            // has no column for them.
            item->setData(kTitle, Qt::UserRole, row.decimals);
            items.append(item);
        }
        m_list->addTopLevelItems(items);
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            // Positions count from 0 in the order listRows returned; with {0, 2} the first and
            // third rows start unticked.
            const bool unticked = m_setup.untickedAtShow.contains(i);
            m_list->topLevelItem(i)->setCheckState(kTitle, unticked ? Qt::Unchecked : Qt::Checked);
        }
    }
    showSelGird();
}

QList<SelPrint::ListRow> TfrmSelPrint::tickedRows() const
{
    QList<SelPrint::ListRow> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        // Title and width are read back from the item's text, so a width changed by editWidth is
        // included.
        if (item->checkState(kTitle) == Qt::Checked)
            out.append(SelPrint::ListRow{item->text(kTitle), item->text(kWidth), item->text(kColumn),
                                         item->data(kTitle, Qt::UserRole).toInt()});
    }
    return out;
}

void TfrmSelPrint::setAllChecked(bool checked)
{
    {
        const QScopedValueRollback filling(m_filling, true);
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            m_list->topLevelItem(i)->setCheckState(kTitle, checked ? Qt::Checked : Qt::Unchecked);
    }
    showSelGird();
}

void TfrmSelPrint::checkAll()
{
    setAllChecked(true);
}

void TfrmSelPrint::uncheckAll()
{
    setAllChecked(false);
}

void TfrmSelPrint::adjustGrid()
{
    showSelGird();
}

void TfrmSelPrint::refreshGrid()
{
    showSelGird();
}

void TfrmSelPrint::showSelGird()
{
    for (const QString &field : std::as_const(m_setup.hiddenFirst)) {
        // Grid columns are numbered from 1, so a result of 0 or less means the grid has no such
        // field.
        if (const int c = m_grid->columnOf(field); c > 0)
            m_grid->setColumnVisible(c, false);
    }
    const QList<GridColumn> &columns = m_grid->columns();
    for (int c = 1; c <= columns.size(); ++c) {
        const QString field = columns.at(c - 1).field;
        // The search goes on after a match, so with two list rows naming one field the later row
        // decides: ticked first and unticked second leaves the column hidden. A grid column that
        // no list row names keeps the visibility it had after the hiding above.
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = m_list->topLevelItem(i);
            if (item->text(kColumn) != field)
                continue;
            if (item->checkState(kTitle) != Qt::Checked) {
                m_grid->setColumnVisible(c, false);
                continue;
            }
            m_grid->setColumnVisible(c, true);
            // A width the list does not hold as a whole number leaves the
            // column as wide as it is.
            if (const std::optional<int> width = SelPrint::parseWidth(item->text(kWidth)))
                m_grid->setColumnWidth(c, *width);
            m_grid->setColumnTitle(c, item->text(kTitle));
        }
    }
}

void TfrmSelPrint::editWidth()
{
    QTreeWidgetItem *item = m_list->currentItem();
    // The current item can be unselected, and then there is no row whose width is meant.
    if (!item || !item->isSelected())
        return;
    const QString answer = prompt().input(u"宽度"_s, u"输入列宽度"_s, item->text(kWidth));
    // A null answer ends quietly, while an empty but non-null one goes on to parseWidth and is
    // reported as wrong input.
    if (answer.isNull())
        return;
    const std::optional<int> width = SelPrint::parseWidth(answer);
    if (!width) {
        prompt().message(u"宽度输入错误！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    {
        const QScopedValueRollback filling(m_filling, true);
        // The parsed number is written back rather than the typed text, so " 080 " is listed as
        // 80. The guard is not essential for the width column, but the one apply below is what
        // brings the width into the grid.
        item->setText(kWidth, QString::number(*width));
    }
    showSelGird();
}

void TfrmSelPrint::preview()
{
    // Takes the grid as it is at this moment and does not apply the list first. That suffices
    // because ticks and widths are applied as they change.
    PreviewCall::gridReport(m_grid->snapshot(), m_setup.reportTitle + u"\r\n\r\n"_s, printDateHeader(), this);
}
