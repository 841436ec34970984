/*
 * Runs a cross-tab statistic for the current operator, shows its rows in a grid of fixed columns
 * and sums them per department in a second window. The shared base handles showing, running and
 * summarising, while the two derived windows supply the controls, the input check and the query.
 * Showing a window presets its controls and matches the grid to the current items. A run then
 * checks the input, computes into the record set and only afterwards adopts the new layout. The
 * department summary depends on that stored run, so it has to come after a successful run within
 * the same showing.
 */
#include "itemcrossform.h"

#include "monthrange.h"
#include "statcontrols.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/dberror.h"
#include "platform/text/clock.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datebox.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Grid columns (from 1): 员工编号, 员工姓名, 所属部门, then 考勤k in column k + 3.
constexpr int kFirstValue = 4;
constexpr int kValueWidth = 70;
// A Windows colour value with blue in the high byte: 13106424 is 0xC7FCF8, so blue 199, green 252,
// red 248. It has to pass through winColor() before Qt can use it.
constexpr int kSummaryFooterColour = 13106424;

StatFormConfig crossConfig(ItemCrossForm::Kind kind)
{
    StatFormConfig c;
    const bool rewards = kind == ItemCrossForm::Kind::Rewards;
    c.caption = rewards ? u"奖惩横向统计"_s : u"保险横向统计"_s;
    c.printHeader = rewards ? u"奖惩统计"_s : u"保险统计"_s;
    // The constructor connects runButton() and places the summary button next to it, so both kinds
    // of window need the button.
    c.runButton = true;
    c.shadeRows = false;
    return c;
}

// The 68 fixed columns with the value columns hidden and titled by field.
QList<GridColumn> crossColumns()
{
    // The order here is what valueGridColumn() counts on: three identity columns, then the 60
    // value columns, then five job texts, 68 in all. Another column in front of the values
    // requires kFirstValue to move with it.
    QList<GridColumn> columns{
        GridColumn{.field = u"员工编号"_s, .title = u"员工编号"_s, .footer = GridColumn::Footer::Count},
        GridColumn{.field = u"员工姓名"_s, .title = u"员工姓名"_s},
        GridColumn{.field = u"所属部门"_s, .title = u"所属部门"_s, .width = 150},
    };
    for (int k = 1; k <= kItemCrossValues; ++k)
        columns << GridColumn{.field = u"考勤%1"_s.arg(k), .title = u"考勤%1"_s.arg(k), .width = kValueWidth,
                              .visible = false, .footer = GridColumn::Footer::Sum};
    for (const char *field : {"职称", "职务", "工种", "等级", "身份证号"})
        columns << GridColumn{.field = QString::fromUtf8(field), .title = QString::fromUtf8(field)};
    return columns;
}

} // namespace

ItemCrossForm::ItemCrossForm(ShellContext &ctx, Kind kind, QWidget *parent)
    : StatForm(ctx, crossConfig(kind), parent)
    , m_kind(kind)
    , m_controls(new QHBoxLayout)
{
    DataGrid *g = grid();
    g->setColumns(crossColumns());
    g->setFrozenColumns(2);
    setStatFooter(true);
    m_controls->setContentsMargins(0, 0, 0, 0);
    // Inserting the row hands the so far parentless layout to the grid's column; index 0 puts it
    // on top.
    gridColumn()->insertLayout(0, m_controls);

    QToolButton *summary = addButton(u"SpeedButton2"_s, u"按部门统计"_s);
    // Beside 开始统计, before 打印报表.
    banner()->removeWidget(summary);
    // The run button's index is looked up after the removal, so it is right wherever the summary
    // button stood before.
    banner()->insertWidget(banner()->indexOf(runButton()) + 1, summary);
    connect(runButton(), &QToolButton::clicked, this, &ItemCrossForm::runStat);
    connect(summary, &QToolButton::clicked, this, &ItemCrossForm::countByDepartment);
}

ItemCrossForm::~ItemCrossForm() = default;

int ItemCrossForm::valueGridColumn(int k)
{
    // Value column 1 is grid column 4 and value column 60 is grid column 63. The result counts
    // from 1, so indexing the column list takes one less.
    return kFirstValue + k - 1;
}

ItemCross ItemCrossForm::cross() const
{
    // Built anew on each call, so the operator's name and department scope are those in force at
    // that moment.
    return ItemCross(m_ctx.dm.db(), m_ctx.dm.op.oprName, m_ctx.dm.op.depRight);
}

void ItemCrossForm::showEvent(QShowEvent *event)
{
    StatForm::showEvent(event);
    // A window restored from the task bar keeps its controls and its run.
    if (!event->spontaneous())
        FormShow();
}

void ItemCrossForm::FormShow()
{
    // The value columns are laid out afresh: rows of an earlier opening are
    // no longer this window's to summarise.
    m_run = {};
    presetControls();
    try {
        const ItemCross c = cross();
        const ItemCrossLayout layout = m_kind == Kind::Rewards ? c.rewardLayout() : c.insuranceLayout();
        // Rows laid out by other items than the current ones would show their
        // values under other items' titles: the grid stays empty until the
        // next run. Rows of the same layout keep their titles and stay.
        if (layout != m_shownLayout)
            recordSet().close();
        // Set only after the comparison above and only when the items could be read. After a
        // DbError the old layout stays recorded, still matching the columns and rows on the grid.
        m_shownLayout = layout;
        applyLayout(layout);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取统计项目失败，列表是空的。"_s);
    }
}

void ItemCrossForm::applyLayout(const ItemCrossLayout &layout)
{
    // Works on a copy of the columns and sets it back once. With a layout of 10 columns, grid
    // columns 4 to 13 become visible and 14 to 63 are hidden and reset to field title, no colour
    // and no amount format, so nothing of a longer earlier layout lingers.
    QList<GridColumn> columns = grid()->columns();
    for (int k = 1; k <= kItemCrossValues; ++k) {
        GridColumn &c = columns[valueGridColumn(k) - 1];
        const bool used = k <= layout.columns.size();
        c.visible = used;
        c.title = used ? layout.columns.at(k - 1).title : c.field;
        // A colour of 0 means no background and becomes an invalid QColor; passed to winColor() it
        // would be black.
        c.color = used && layout.columns.at(k - 1).colour ? winColor(layout.columns.at(k - 1).colour) : QColor();
        c.amount = used && layout.columns.at(k - 1).amount;
    }
    grid()->setColumns(columns);
}

void ItemCrossForm::runStat()
{
    if (!checkInputs())
        return;
    // Held in an optional so that reset() can end the wait window before a message appears, on
    // failure as well as before the notice about left-out items.
    std::optional<WaitWindow> wait(std::in_place, this);
    wait->setMaximum(100);
    wait->setPosition(0);
    ItemCrossRun run;
    try {
        // The result goes into a local first: if compute() throws, m_run and m_shownLayout keep
        // their previous values.
        run = compute(cross(), recordSet());
        wait->setPosition(80);
    } catch (const DbError &e) {
        wait.reset();
        KorvanApplication::showFailure(e, u"统计失败，列表是空的。"_s);
        return;
    }
    m_run = run;
    m_shownLayout = m_run.layout;
    // Uses the layout the run itself returned, since the items may have changed after the window
    // was shown.
    applyLayout(m_run.layout);
    wait->setPosition(100);
    wait.reset();
    const QString leftOut = ItemCross::leftOutMessage(m_run.layout, m_kind == Kind::Rewards);
    if (!leftOut.isEmpty())
        prompt().message(leftOut, u"提示"_s, Prompt::Icon::Information);
}

void ItemCrossForm::countByDepartment()
{
    const ItemCross c = cross();
    QList<int> values;
    QList<GridColumn> shown;
    for (int k = 1; k <= kItemCrossValues; ++k) {
        // Follows the grid's visibility rather than the layout. Both lists grow together: with
        // only grid columns 4 and 6 visible, values is {1, 3} and shown holds the columns at
        // indexes 3 and 5.
        if (grid()->isColumnVisible(valueGridColumn(k))) {
            values << k;
            shown << grid()->columns().at(valueGridColumn(k) - 1);
        }
    }
    try {
        // Only the rows this window wrote since it was opened, and only while
        // no run of either window has replaced them, match its titles.
        if (!c.holds(m_run)) {
            prompt().message(u"请先点击【开始统计】！"_s, u"提示"_s, Prompt::Icon::Exclamation);
            return;
        }
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"按部门统计失败，列表是空的。"_s);
        return;
    }
    if (auto *summary = m_ctx.windows.as<TfrmFenxibxBm>(u"TfrmFenxibxBm"_s))
        summary->open(c.departmentSummary(m_run, values), shown);
}

TfrmFenxiJchx::TfrmFenxiJchx(ShellContext &ctx, QWidget *parent)
    : ItemCrossForm(ctx, Kind::Rewards, parent)
    , m_range(new MonthRangeBar(this, u"统计月份："_s, true))
{
    setObjectName(u"frmFenxiJchx"_s);
    controlRow()->addWidget(m_range);
}

void TfrmFenxiJchx::presetControls()
{
    m_range->presetToday();
}

bool TfrmFenxiJchx::checkInputs()
{
    // compute() takes its months from m_months, so this check has to run first, as runStat()
    // ensures. A failed check leaves the earlier range in place.
    const auto range = m_range->checkedRange();
    if (range)
        m_months = *range;
    return range.has_value();
}

ItemCrossRun TfrmFenxiJchx::compute(const ItemCross &cross, RecordSet &shown)
{
    return cross.rewards(m_months.first, m_months.second, &shown);
}

TfrmfenxibxHx::TfrmfenxibxHx(ShellContext &ctx, QWidget *parent)
    : ItemCrossForm(ctx, Kind::Insurance, parent)
    , m_current(new QRadioButton(u"统计当前月份缴纳"_s, this))
    , m_accumulated(new QRadioButton(u"统计累计缴纳"_s, this))
    , m_from(dateBox(this, "DateTimePicker1"))
    , m_to(dateBox(this, "DateTimePicker2"))
{
    setObjectName(u"frmfenxibxHx"_s);
    m_current->setObjectName(u"RadioButton1"_s);
    m_accumulated->setObjectName(u"RadioButton2"_s);
    QHBoxLayout *row = controlRow();
    row->addWidget(m_current);
    row->addWidget(m_accumulated);
    row->addWidget(namedLabel(this, "Label1", u"从"_s));
    row->addWidget(m_from);
    row->addWidget(namedLabel(this, "Label2", u"到"_s));
    row->addWidget(m_to);
    row->addStretch();
}

void TfrmfenxibxHx::presetControls()
{
    // The two radio buttons share a parent and are therefore exclusive: checking this one unchecks
    // the accumulated choice left from an earlier showing.
    m_current->setChecked(true);
    m_from->setDate(Clock::today());
    m_to->setDate(Clock::today());
}

bool TfrmfenxibxHx::checkInputs()
{
    const auto dates = requireDateRange(m_from, u"开始日期"_s, m_to, u"结束日期"_s);
    if (dates)
        m_dates = *dates;
    return dates.has_value();
}

ItemCrossRun TfrmfenxibxHx::compute(const ItemCross &cross, RecordSet &shown)
{
    const auto months = m_accumulated->isChecked() ? ItemCross::Months::Accumulated : ItemCross::Months::Current;
    return cross.insurance(months, m_dates.first, m_dates.second, &shown);
}

TfrmFenxibxBm::TfrmFenxibxBm(ShellContext &ctx, QWidget *parent)
    : StatForm(ctx,
               [] {
                   StatFormConfig c;
                   c.caption = u"按部门统计"_s;
                   c.printHeader = u"按部门分析"_s;
                   c.shadeRows = false;
                   return c;
               }(),
               parent)
{
    setObjectName(u"frmFenxibxBm"_s);
    grid()->setObjectName(u"DBGridEh2"_s);
    recordSet().setObjectName(u"ADOQuery5"_s);
    grid()->setFooterColor(winColor(kSummaryFooterColour));
    setStatFooter(true);
}

int TfrmFenxibxBm::open(const ItemCrossStatement &statement, const QList<GridColumn> &values)
{
    try {
        // The query runs before the columns are touched, so a failure returns without changing
        // them or showing the window.
        recordSet().open(statement.sql, statement.binds);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"统计失败，列表是空的。"_s);
        return QDialog::Rejected;
    }
    QList<GridColumn> columns{GridColumn{.field = u"所属部门"_s, .title = u"所属部门"_s,
                                         .footer = GridColumn::Footer::Text, .footerText = u"合计"_s}};
    // Only field, title and amount format are taken over; width, background and visibility fall
    // back to the defaults.
    for (const GridColumn &value : values)
        columns << GridColumn{.field = value.field, .title = value.title, .footer = GridColumn::Footer::Sum,
                              .amount = value.amount};
    DataGrid *g = grid();
    g->setColumns(columns);
    g->autoFitColumns();
    // Widening has to follow the automatic fit, which sets the widths it starts from. The
    // department column gains 15 and each value column 40, so a fitted 80 becomes 95 or 120.
    for (int c = 1; c <= columns.size(); ++c)
        g->setColumnWidth(c, g->columnWidth(c) + (c == 1 ? 15 : 40));
    return exec();
}
