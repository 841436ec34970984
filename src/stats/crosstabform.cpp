#include "crosstabform.h"

#include "deprows.h"
#include "fenxi.h"
#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/dberror.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

#include <optional>

namespace {

using S = QString;


// Grid columns: 项目名称 is column 1, 字段i column i + 1, 总人数 column 22.
constexpr int kFirstCategory = 2;
constexpr int kTotalColumn = kFirstCategory + kCrossTabColumns;

StatFormConfig crossTabConfig(CrossTabForm::Kind kind)
{
    StatFormConfig c;
    c.caption = kind == CrossTabForm::Kind::Archive ? S("高级人事分析") : S("高级统计分析");
    c.printHeader = S("高级分析");
    return c;
}

QList<GridColumn> crossTabColumns(CrossTabForm::Kind kind)
{
    const bool archive = kind == CrossTabForm::Kind::Archive;
    QList<GridColumn> columns{GridColumn{.field = S("项目名称"), .title = S("项目名称"), .width = 150,
                                         .footer = GridColumn::Footer::Text, .footerText = S("合计")}};
    for (int i = 1; i <= kCrossTabColumns; ++i)
        columns << GridColumn{.field = S("字段%1").arg(i), .title = S("字段%1").arg(i), .width = 60, .visible = false,
                              .footer = GridColumn::Footer::Sum};
    GridColumn total{.field = S("总人数"), .title = archive ? S("合计人数") : S("合计数量"), .width = 70,
                     .footer = GridColumn::Footer::Sum};
    total.textColor = Qt::blue;
    total.bold = true;
    columns << total;
    if (archive) {
        columns << GridColumn{.field = S("平均年龄"), .title = S("平均年龄"), .width = 60}
                << GridColumn{.field = S("百分比"), .title = S("占员工总人数百分比"), .width = 120};
    }
    return columns;
}

} // namespace

CrossTabForm::CrossTabForm(ShellContext &ctx, Kind kind, QWidget *parent)
    : StatForm(ctx, crossTabConfig(kind), parent)
    , m_kind(kind)
{
    if (kind == Kind::Archive)
        tabName = S("人事档案");
    grid()->setColumns(crossTabColumns(kind));

    if (kind == Kind::Archive) {
        auto *labels = new QHBoxLayout;
        m_count = new QLabel(S("当前记录数：0"), this);
        m_count->setObjectName(S("Label1"));
        m_total = new QLabel(S("员工总人数："), this);
        m_total->setObjectName(S("Label2"));
        m_average = new QLabel(S("总平均年龄："), this);
        m_average->setObjectName(S("Label3"));
        for (QLabel *l : {m_count, m_total, m_average})
            labels->addWidget(l);
        labels->addStretch();
        gridColumn()->addLayout(labels);
    }
}

CrossTabForm::~CrossTabForm() = default;

int CrossTabForm::open(const QString &row, const QString &col, const QString &caption)
{
    if (row == kFirstLevelView || row == kExpandedView) {
        try {
            getDep(m_ctx.dm.db(), m_ctx.dm.op.oprName, row == kExpandedView);
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e);
            return QDialog::Rejected;
        }
    }
    rowField = row;
    colField = col;
    setWindowTitle(caption);
    return exec();
}

void CrossTabForm::showEvent(QShowEvent *event)
{
    StatForm::showEvent(event);
    FormShow();
}

void CrossTabForm::FormShow()
{
    if (m_kind == Kind::Archive) {
        m_totals = showArchiveTotals(m_ctx.dm.db(), m_total, m_average);
    }
    grid()->setColumnTitle(1, rowField);
    setStatFooter(rowField != kExpandedView);
    getGjData();
    if (m_count)
        m_count->setText(S("当前记录数：%1").arg(recordSet().recordCount()));
}

void CrossTabForm::getGjData()
{
    Db &db = m_ctx.dm.db();
    const QString opr = m_ctx.dm.op.oprName;
    const bool archive = m_kind == Kind::Archive;
    std::optional<WaitWindow> wait(std::in_place, this);
    wait->setMaximum(100);
    wait->setPosition(0);
    CrossTab run;
    try {
        wait->setPosition(10);
        run = crossTab(db, CrossTabSpec{.rowField = rowField, .colField = colField,
                                        .tabName = archive ? S("人事档案") : tabName, .archive = archive},
                       opr, m_totals.total);
        wait->setPosition(50);
        QList<QVariantList> values;
        values.reserve(run.rows.size());
        for (const CrossTabRow &r : std::as_const(run.rows))
            values.append(crossTabValues(r, archive));
        crossTabTable().replace(db, opr, values);
        recordSet().close();
        recordSet().open(crossTabTable().selectSql(S("[sid]")), {opr});
    } catch (const DbError &e) {
        wait.reset();
        KorvanApplication::showFailure(e);
        return;
    }
    m_run = run;
    showColumns();
    wait->setPosition(100);
    wait.reset();
    if (!m_run.leftOut.isEmpty())
        prompt().message(crossTabLeftOutMessage(m_run.leftOut), S("提示"), Prompt::Icon::Information);
}

void CrossTabForm::showColumns()
{
    DataGrid *g = grid();
    for (int i = 0; i < kCrossTabColumns; ++i)
        g->setColumnVisible(kFirstCategory + i, false);
    const QFontMetrics metrics(g->view()->font());
    for (qsizetype i = 0; i < m_run.titles.size(); ++i) {
        const int column = kFirstCategory + int(i);
        const QString &title = m_run.titles.at(i);
        g->setColumnTitle(column, title);
        g->setColumnWidth(column, metrics.horizontalAdvance(title) + 20);
        g->setColumnVisible(column, true);
    }
    g->setColumnTitle(kTotalColumn, m_kind == Kind::Archive ? S("合计人数") : S("合计数量"));
}

TfrmFenxiGj::TfrmFenxiGj(ShellContext &ctx, QWidget *parent)
    : CrossTabForm(ctx, Kind::Archive, parent)
{
    setObjectName(S("frmFenxiGj"));
}

TfrmfenxiGjelse::TfrmfenxiGjelse(ShellContext &ctx, QWidget *parent)
    : CrossTabForm(ctx, Kind::Module, parent)
{
    setObjectName(S("frmfenxiGjelse"));
}
