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
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using S = QString;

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
    if (config.fixedSize.isEmpty())
        setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    else
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    m_rs.setObjectName(S("ADOQuery1"));

    m_banner = new QWidget(this);
    m_banner->setObjectName(S("Panel1"));
    m_bannerRow = new QHBoxLayout(m_banner);
    m_bannerRow->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(config.caption, m_banner);
    title->setObjectName(S("Image1"));
    QFont big = title->font();
    big.setPointSize(14);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(S("color: navy"));
    m_bannerRow->addWidget(title);
    m_bannerRow->addStretch();
    if (config.runButton)
        m_runButton = addButton(S("SpeedButton1"), S("开始统计"));
    if (!config.charts.isEmpty() && config.chartPrintButton) {
        m_chartButton = addButton(S("SpeedButton2"), S("打印图形"));
        connect(m_chartButton, &QToolButton::clicked, this, &StatForm::printChartMenu);
    }
    connect(addButton(S("SpeedButton10"), config.printButton), &QToolButton::clicked, this, &StatForm::printGrid);
    m_exportButton = addButton(S("SpeedButton7"), S("导出数据"));
    m_exportButton->setToolTip(S("导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）"));
    connect(m_exportButton, &QToolButton::clicked, this, &StatForm::exportMenuUnder);
    connect(addButton(S("SpeedButton8"), S("关闭窗口")), &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
    m_exportMenu = exportMenu(this, config.exportMenu, [this](ExportFormat f) { exportTo(f); });

    m_chartMenu = new QMenu(this);
    m_chartMenu->setObjectName(S("PopupMenu1"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(S("PageControl1"));
    for (const StatFormConfig::Chart &c : config.charts) {
        auto *chart = new StatChart(c.kind, c.title, m_pages);
        chart->setObjectName(c.name);
        chart->setLineColor(c.lineColor);
        m_pages->addTab(chart, c.page);
        m_charts.append(chart);
        QAction *print = m_chartMenu->addAction(c.printItem);
        connect(print, &QAction::triggered, this, [this, chart] { printChart(*chart, this); });
    }

    m_grid->setObjectName(S("DBGridEh1"));
    m_grid->setRecordSet(&m_rs);
    m_grid->setRowNumbersVisible(false);
    m_grid->setReadOnly(true);
    m_grid->setFooterVisible(false);
    m_grid->setFooterColor(winColor(kFirstLevelColour));
    m_grid->model()->setOddRowColor(QColor());
    m_grid->model()->setFirstColColor(QColor());
    if (config.shadeRows) {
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
    m_pages->setVisible(!config.charts.isEmpty());
    // The charts share the height with the grid.
    split->setSizes({1, 1});
    auto *body = new QSplitter(Qt::Horizontal, this);
    if (config.tree) {
        m_tree = new QTreeWidget(body);
        m_tree->setObjectName(S("TreeView1"));
        m_tree->setHeaderHidden(true);
        body->addWidget(m_tree);
    }
    body->addWidget(split);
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

QToolButton *StatForm::addButton(const QString &name, const QString &caption)
{
    QToolButton *b = addBarButton(m_banner, name, caption, QSize(63, 46));
    b->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    return b;
}

void StatForm::setStatFooter(bool visible)
{
    m_footerShown = visible;
    m_grid->setFooterVisible(visible);
}

QColor StatForm::shadeStatRows(int row) const
{
    if (m_grid->columns().isEmpty())
        return {};
    if (m_grid->columnTitle(1) == kExpandedView) {
        const QString item = m_rs.valueAt(row, m_grid->columns().first().field).toString();
        return getCishu(S("\\"), item) == 1 ? winColor(kFirstLevelColour) : QColor();
    }
    // Record numbers count from 1: the first, third ... rows.
    return row % 2 == 0 ? winColor(m_config.oddRowColour) : QColor();
}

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
    ReportTemplate tpl = listReportTemplate(name, rows, m_grid, m_config.printHeader);
    if (!m_grid->columns().isEmpty())
        setStatMemo(tpl, m_grid->columnTitle(1), m_grid->columns().first().field);
    PreviewCall::show(prepareTemplateReport(tpl, std::make_shared<RecordSetData>(rows)), this);
}

void setStatMemo(ReportTemplate &tpl, const QString &title, const QString &field)
{
    for (CardItem &item : tpl.card.items) {
        if (item.name == S("Memo6")) {
            item.kind = CardItemKind::Text;
            item.text = title;
        } else if (item.name == S("Memo12")) {
            item.kind = CardItemKind::Field;
            item.text = field;
        }
    }
    for (TableColumn &column : tpl.table.columns) {
        if (column.caption == S("Memo6"))
            column.caption = title;
        if (column.field == S("Memo12"))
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
