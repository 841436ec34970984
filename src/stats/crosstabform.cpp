/*
 * Builds and fills the cross-tab window. setStatistic stores the row and category fields and reads
 * any department rows; each show event then enters FormShow, which refreshes the totals, the first
 * title and the footer rule before getGjData counts. The counts go through the operator's scratch
 * rows and are shown as read back, and showColumns then fits the grid to the category values
 * found. The fields must therefore be in place before the window is shown, which is what open()
 * sees to.
 */
#include "crosstabform.h"

#include "deprows.h"
#include "fenxi.h"
#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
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

using namespace Qt::StringLiterals;

namespace {


// Grid columns: 项目名称 is column 1, 字段i column i + 1, 总人数 column 22.
constexpr int kFirstCategory = 2;
constexpr int kTotalColumn = kFirstCategory + kCrossTabColumns;

StatFormConfig crossTabConfig(CrossTabForm::Kind kind)
{
    StatFormConfig c;
    c.caption = kind == CrossTabForm::Kind::Archive ? u"高级人事分析"_s : u"高级统计分析"_s;
    c.printHeader = u"高级分析"_s;
    return c;
}

// All twenty 字段 columns are created here, hidden, so that column numbers stay the same from run to
// run; showColumns only titles, sizes and reveals them. The grid counts 项目名称 as column 1, so an
// entry's place in this list is one less than its grid column.
QList<GridColumn> crossTabColumns(CrossTabForm::Kind kind)
{
    const bool archive = kind == CrossTabForm::Kind::Archive;
    QList<GridColumn> columns{GridColumn{.field = u"项目名称"_s, .title = u"项目名称"_s, .width = 150,
                                         .footer = GridColumn::Footer::Text, .footerText = u"合计"_s}};
    for (int i = 1; i <= kCrossTabColumns; ++i)
        columns << GridColumn{.field = u"字段%1"_s.arg(i), .title = u"字段%1"_s.arg(i), .width = 60, .visible = false,
                              .footer = GridColumn::Footer::Sum};
    GridColumn total{.field = u"总人数"_s, .title = archive ? u"合计人数"_s : u"合计数量"_s, .width = 70,
                     .footer = GridColumn::Footer::Sum};
    total.textColor = Qt::blue;
    total.bold = true;
    columns << total;
    // The archive's extras come after 总人数, so kTotalColumn is right for both kinds.
    if (archive) {
        columns << GridColumn{.field = u"平均年龄"_s, .title = u"平均年龄"_s, .width = 60}
                << GridColumn{.field = u"百分比"_s, .title = u"占员工总人数百分比"_s, .width = 120};
    }
    return columns;
}

} // namespace

CrossTabForm::CrossTabForm(ShellContext &ctx, Kind kind, QWidget *parent)
    : StatForm(ctx, crossTabConfig(kind), parent)
    , m_kind(kind)
{
    // getGjData names this table itself for the archive, so a later change of tabName affects only
    // the module kind.
    if (kind == Kind::Archive)
        tabName = u"人事档案"_s;
    grid()->setColumns(crossTabColumns(kind));

    // The module kind leaves the three label pointers null; FormShow checks the kind or m_count
    // before it uses them.
    if (kind == Kind::Archive) {
        auto *labels = new QHBoxLayout;
        m_count = new QLabel(u"当前记录数：0"_s, this);
        m_count->setObjectName(u"Label1"_s);
        m_total = new QLabel(u"员工总人数："_s, this);
        m_total->setObjectName(u"Label2"_s);
        m_average = new QLabel(u"总平均年龄："_s, this);
        m_average->setObjectName(u"Label3"_s);
        for (QLabel *l : {m_count, m_total, m_average})
            labels->addWidget(l);
        labels->addStretch();
        gridColumn()->addLayout(labels);
    }
}

CrossTabForm::~CrossTabForm() = default;

// The statistic runs inside exec(), through the show event, after both fields are set. Rejected is
// also the result when the department rows could not be read and the window never appeared.
int CrossTabForm::open(const QString &row, const QString &col, const QString &caption)
{
    if (!setStatistic(row, col))
        return QDialog::Rejected;
    setWindowTitle(caption);
    return exec();
}

// The rows are read into a local list and the members assigned only after that succeeds, so a
// failure leaves the previous row field, category and departments matching each other. For a
// dictionary field the list stays empty, which clears the departments of an earlier view.
bool CrossTabForm::setStatistic(const QString &row, const QString &col)
{
    QList<DepRow> deps;
    if (row == kFirstLevelView || row == kExpandedView) {
        try {
            deps = departmentRows(m_ctx.dm.db(), row == kExpandedView);
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, u"读取部门失败，统计结果没有改变。"_s);
            return false;
        }
    }
    m_deps = deps;
    rowField = row;
    colField = col;
    return true;
}

void CrossTabForm::showEvent(QShowEvent *event)
{
    StatForm::showEvent(event);
    FormShow();
}

void CrossTabForm::FormShow()
{
    // This has to come before getGjData, which hands m_totals.total to the count as the number of
    // all employees.
    if (m_kind == Kind::Archive) {
        m_totals = showArchiveTotals(m_ctx.dm.db(), m_total, m_average);
    }
    grid()->setColumnTitle(1, rowField);
    // False for the expanded view, where rows nest and a column sum would count people repeatedly:
    // with 5 employees in a department, 3 of them in its only subdepartment, the rows 5 and 3
    // would add up to 8.
    setStatFooter(rowField != kExpandedView);
    getGjData();
    if (m_count)
        m_count->setText(u"当前记录数：%1"_s.arg(recordSet().recordCount()));
}

void CrossTabForm::getGjData()
{
    Db &db = m_ctx.dm.db();
    const QString opr = m_ctx.dm.op.oprName;
    const bool archive = m_kind == Kind::Archive;
    // Held in an optional so that reset() can close the wait window before a message is shown;
    // otherwise it closes when the function ends.
    std::optional<WaitWindow> wait(std::in_place, this);
    wait->setMaximum(100);
    wait->setPosition(0);
    // Filled locally and copied to m_run only after the scratch rows are written and read back, so
    // lastRun() keeps describing the last run that completed.
    CrossTab run;
    try {
        wait->setPosition(10);
        const bool department = rowField == kFirstLevelView || rowField == kExpandedView;
        run = crossTab(db, CrossTabSpec{.rowField = rowField, .colField = colField,
                                        .tabName = archive ? u"人事档案"_s : tabName, .archive = archive},
                       department ? m_deps : QList<DepRow>{}, m_totals.total);
        wait->setPosition(50);
        QList<QVariantList> values;
        values.reserve(run.rows.size());
        for (const CrossTabRow &r : std::as_const(run.rows))
            values.append(crossTabValues(r, archive));
        // The department rows and the counts are replaced together, in one
        // run, and shown as it wrote them.
        ScratchRun scratch(db, opr);
        if (department)
            scratch.replace(depNameTable(), depNameValues(m_deps));
        scratch.replace(crossTabTable(), values);
        scratch.writeAndRead(crossTabTable(), [&](RowReader &shown) {
            recordSet().open(crossTabTable().selectSql(u"[sid]"_s), {opr}, shown);
        });
    } catch (const DbError &e) {
        wait.reset();
        KorvanApplication::showFailure(e, u"统计失败，列表是空的。"_s);
        return;
    }
    // Must precede showColumns, which takes its titles from m_run.
    m_run = run;
    showColumns();
    wait->setPosition(100);
    wait.reset();
    if (!m_run.leftOut.isEmpty())
        prompt().message(crossTabLeftOutMessage(m_run.leftOut), u"提示"_s, Prompt::Icon::Information);
}

// Fits the category columns to m_run. All twenty are hidden first because the previous run may
// have had more: after 8 titles (columns 2 to 9), a run with 5 uses columns 2 to 6, and 7 to 9
// would otherwise remain with old headings.
void CrossTabForm::showColumns()
{
    DataGrid *g = grid();
    for (int i = 0; i < kCrossTabColumns; ++i)
        g->setColumnVisible(kFirstCategory + i, false);
    const QFontMetrics metrics(g->view()->font());
    for (qsizetype i = 0; i < m_run.titles.size(); ++i) {
        // crossTab returns at most 20 titles, so the last possible column is 21, just before the
        // total in column 22.
        const int column = kFirstCategory + int(i);
        const QString &title = m_run.titles.at(i);
        g->setColumnTitle(column, title);
        // The width follows the title alone: a title 45 pixels wide gives a column of 65. Wide
        // counts do not stretch it.
        g->setColumnWidth(column, metrics.horizontalAdvance(title) + 20);
        g->setColumnVisible(column, true);
    }
    g->setColumnTitle(kTotalColumn, m_kind == Kind::Archive ? u"合计人数"_s : u"合计数量"_s);
}

TfrmFenxiGj::TfrmFenxiGj(ShellContext &ctx, QWidget *parent)
    : CrossTabForm(ctx, Kind::Archive, parent)
{
    setObjectName(u"frmFenxiGj"_s);
}

TfrmfenxiGjelse::TfrmfenxiGjelse(ShellContext &ctx, QWidget *parent)
    : CrossTabForm(ctx, Kind::Module, parent)
{
    setObjectName(u"frmfenxiGjelse"_s);
}
