/*
 * Builds a dialog around one grid from a configuration and carries out its printing, exporting and
 * row shading. The constructor creates the banner, chart pages, grid and optional tree once; parts
 * the configuration leaves out stay null, and the slots that use them test for that. The grid is
 * fed from the window's own record set, though printing a template takes whichever record set the
 * grid holds at that moment. The plain grid print and the exports both start from a snapshot of
 * the grid, while a template is first fitted to the grid's first column.
 */
#include "statform.h"

#include "deprows.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/chart/chartprint.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportdata.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Blue is in the high byte, as in oddRowColour: red F8, green FC, blue C7. It must go through
// winColor, since QColor would read the bytes as red first.
const int kFirstLevelColour = 0xC7FCF8;

} // namespace

StatForm::StatForm(ShellContext &ctx, const StatFormConfig &config, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_config(config)
    , m_rs(ctx.dm.db())
    , m_grid(new DataGrid(this))
{
    setWindowTitle(config.caption);
    // QSize counts as empty when either side is zero or less, so the default QSize and one such as
    // 800 x 0 both give the resizable window. The same test picks the sizing at the end of the
    // constructor, and the two must agree.
    if (config.fixedSize.isEmpty())
        setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    else
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    m_rs.setObjectName(u"ADOQuery1"_s);

    m_banner = new QWidget(this);
    m_banner->setObjectName(u"Panel1"_s);
    m_bannerRow = new QHBoxLayout(m_banner);
    m_bannerRow->setContentsMargins(0, 0, 0, 0);
    m_heading = new QLabel(config.caption, m_banner);
    m_heading->setObjectName(u"Image1"_s);
    QFont big = m_heading->font();
    big.setPointSize(14);
    big.setBold(true);
    m_heading->setFont(big);
    m_heading->setStyleSheet(u"color: navy"_s);
    m_bannerRow->addWidget(m_heading);
    m_bannerRow->addStretch();
    // Without this button runButton() returns null, so only a window that asks for it may connect
    // to it.
    if (config.runButton)
        m_runButton = addButton(u"SpeedButton1"_s, u"开始统计"_s);
    if (!config.charts.isEmpty() && config.chartPrintButton) {
        m_chartButton = addButton(u"SpeedButton2"_s, u"打印图形"_s);
        connect(m_chartButton, &QToolButton::clicked, this, &StatForm::printChartMenu);
    }
    connect(addButton(u"SpeedButton10"_s, config.printButton), &QToolButton::clicked, this, &StatForm::printGrid);
    m_exportButton = addButton(u"SpeedButton7"_s, u"导出数据"_s);
    m_exportButton->setToolTip(u"导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）"_s);
    connect(m_exportButton, &QToolButton::clicked, this, &StatForm::exportMenuUnder);
    connect(addButton(u"SpeedButton8"_s, u"关闭窗口"_s), &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
    m_exportMenu = exportMenu(this, config.exportMenu, [this](ExportFormat f) { exportTo(f); });

    // The menu is filled for every configured chart even when the button that opens it is left
    // out.
    m_chartMenu = new QMenu(this);
    m_chartMenu->setObjectName(u"PopupMenu1"_s);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl1"_s);
    for (const StatFormConfig::Chart &c : config.charts) {
        auto *chart = new StatChart(c.kind, c.title, m_pages);
        chart->setObjectName(c.name);
        chart->setLineColor(c.lineColor);
        m_pages->addTab(chart, c.page);
        m_charts.append(chart);
        QAction *print = m_chartMenu->addAction(c.printItem);
        // The chart pointer is captured by value because the loop variable changes with each page;
        // each item thus prints its own chart.
        connect(print, &QAction::triggered, this, [this, chart] { printChart(*chart, this); });
    }

    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setRecordSet(&m_rs);
    m_grid->setRowNumbersVisible(false);
    m_grid->setReadOnly(true);
    m_grid->setFooterVisible(false);
    m_grid->setFooterColor(winColor(kFirstLevelColour));
    // Amounts with their two decimals; the item or department column as
    // wide as its longest text where the window has room.
    m_grid->setAmountFormat(kStatAmountFormat);
    m_grid->setFirstColumnFitsContent(true);
    // The figures as wide as their longest: a figure the view still cuts is
    // marked so, whole in its tooltip.
    m_grid->setFiguresFitContent(true);
    // Both model colours are cleared first, so that striping comes only from the choice below: the
    // colour rule, or the plain base colour for odd rows.
    m_grid->model()->setOddRowColor(QColor());
    m_grid->model()->setFirstColColor(QColor());
    if (config.shadeRows) {
        // The rule asks shadeStatRows anew for a row, so shading follows the grid's current
        // columns. An invalid colour there means unshaded and is turned into the palette's base
        // colour here.
        m_grid->addColorRule([this](const RecordSet &, int row) {
            const QColor shade = shadeStatRows(row);
            return RowStyle{shade.isValid() ? shade : QPalette().color(QPalette::Base), {}};
        });
    } else {
        m_grid->model()->setOddRowColor(QPalette().color(QPalette::Base));
    }

    auto *gridPane = new QWidget(this);
    m_gridColumn = new QVBoxLayout(gridPane);
    m_gridColumn->setContentsMargins(0, 0, 0, 0);
    m_gridColumn->addWidget(m_grid, 1);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(gridPane);
    split->addWidget(m_pages);
    // The tab widget exists even without charts and is only hidden, so chartPages() is not null
    // once the window is built.
    m_pages->setVisible(!config.charts.isEmpty());
    // The charts share the height with the grid.
    split->setSizes({1, 1});
    auto *body = new QSplitter(Qt::Horizontal, this);
    // The tree has to join the splitter before the grid and charts to stand on their left. Without
    // it tree() returns null.
    if (config.tree) {
        m_tree = new QTreeWidget(body);
        m_tree->setObjectName(u"TreeView1"_s);
        m_tree->setHeaderHidden(true);
        body->addWidget(m_tree);
    }
    body->addWidget(split);
    // The last pane is the grid with its charts, at index 1 beside a tree and 0 without one. It
    // alone gets a stretch factor, so widening the window widens it rather than the tree.
    body->setStretchFactor(body->count() - 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_banner);
    layout->addWidget(body, 1);
    if (config.fixedSize.isEmpty())
        resize(900, 640);
    else
        setFixedSize(config.fixedSize);
}

StatForm::~StatForm() = default;

QString StatForm::heading() const
{
    return m_heading->text();
}

// The constructor sets the title before it creates the heading, and that change already arrives
// here; the null test on m_heading lets it pass.
void StatForm::changeEvent(QEvent *event)
{
    // A window shared by several entries is renamed by each before it
    // shows; the banner names what the window counts now.
    if (event->type() == QEvent::WindowTitleChange && m_heading)
        m_heading->setText(windowTitle());
    QDialog::changeEvent(event);
}

QToolButton *StatForm::addButton(const QString &name, const QString &caption)
{
    // The picture of the action the caption names, as on every other bar.
    return addBarButton(m_banner, name, caption, QSize(63, 46));
}

void StatForm::setStatFooter(bool visible)
{
    m_footerShown = visible;
    m_grid->setFooterVisible(visible);
}

// Rows are counted from 0 here and an invalid colour means no shading. In the ordinary view row 0,
// which is record 1, gets oddRowColour, row 1 gets none and row 2 gets it again.
QColor StatForm::shadeStatRows(int row) const
{
    if (m_grid->columns().isEmpty())
        return {};
    // columnTitle counts from 1 while columns() counts from 0, so this is the title of the same
    // column whose field is read next.
    if (m_grid->columnTitle(1) == kExpandedView) {
        const QString item = m_rs.valueAt(row, m_grid->columns().first().field).toString();
        return getCishu(u"\\"_s, item) == 1 ? winColor(kFirstLevelColour) : QColor();
    }
    // Record numbers count from 1: the first, third ... rows.
    return row % 2 == 0 ? winColor(m_config.oddRowColour) : QColor();
}

// Does nothing in a window without the chart button, as there is no place to open the menu under.
void StatForm::printChartMenu()
{
    if (m_chartButton)
        popupUnder(m_chartButton, m_chartMenu);
}

void StatForm::printGrid()
{
    PreviewCall::headedGridReport(m_grid->snapshot(m_config.printHeader), m_config.printHeader, this);
}

void StatForm::printReport(const QString &name)
{
    // The rows the grid shows: the window's own or those of its last run.
    RecordSet &rows = m_grid->recordSet() ? *m_grid->recordSet() : m_rs;
    // The template is a local copy, so fitting it below changes this print only.
    ReportTemplate tpl = listReportTemplate(name, rows, m_grid, m_config.printHeader);
    // A grid without columns has no first field to take, so the template then keeps its
    // placeholders.
    if (!m_grid->columns().isEmpty())
        setStatMemo(tpl, m_grid->columnTitle(1), m_grid->columns().first().field);
    PreviewCall::show(prepareTemplateReport(tpl, std::make_shared<RecordSetData>(rows)), this);
}

// Goes over card items and table columns separately, leaving those without a placeholder as they
// are. Card items are matched by name and can be fitted again, but a table column's placeholder is
// overwritten by the fitted value, so a second call would no longer find it. Start from a fresh
// template for each print.
void setStatMemo(ReportTemplate &tpl, const QString &title, const QString &field)
{
    for (CardItem &item : tpl.card.items) {
        if (item.name == u"Memo6"_s) {
            item.kind = CardItemKind::Text;
            item.text = title;
        } else if (item.name == u"Memo12"_s) {
            item.kind = CardItemKind::Field;
            item.text = field;
        }
    }
    for (TableColumn &column : tpl.table.columns) {
        if (column.caption == u"Memo6"_s)
            column.caption = title;
        // Tested apart from the caption, not as an alternative to it: one column may carry both
        // placeholders and then gets both the title and the field.
        if (column.field == u"Memo12"_s)
            column.field = field;
    }
}

void StatForm::exportMenuUnder()
{
    popupUnder(m_exportButton, m_exportMenu);
}

void StatForm::exportTo(ExportFormat format)
{
    ::exportGrid(m_grid->snapshot(m_config.printHeader), format, this);
}
