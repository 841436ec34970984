/*
 * Runs a grouped statistic described by a GroupStatMember and shows, formats and prints its
 * result. runStat passes the member's checks, the month range and the member's prepare hook in
 * turn, builds the statement for the current page and hands it to showResult, then getGrid lays
 * out the columns. A member with its own statement branches off to runOwnStatement after the range
 * check. The grid reads from the record set in m_result, so the code points the grid elsewhere
 * before that set is replaced or destroyed. The stored statement, months and title change only
 * once a new result is shown.
 */
#include "groupstatform.h"

#include "platform/ui/outputright.h"

#include "fieldpicker.h"
#include "monthrange.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/dberror.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportframe.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/outputright.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// One pattern for positive and one for negative amounts, so the minus sign stands before the
// currency sign.
const QString kMoney = u"￥,0.00;-￥,0.00"_s;
const QString kCount = u"人数"_s;

} // namespace

// The base takes member.frame before the member is moved into m_member; past the initialisers the
// parameter is empty and m_member is the one to read.
GroupStatForm::GroupStatForm(ShellContext &ctx, GroupStatMember member, QWidget *parent)
    : StatForm(ctx, member.frame, parent)
    , m_member(std::move(member))
    , m_range(new MonthRangeBar(this))
    , m_controls(new QHBoxLayout)
{
    // No chart here: 打印报表 prints the grid through printStatGrid.
    if (auto *chartButton = bannerWidget()->findChild<QToolButton *>(u"SpeedButton2"_s))
        chartButton->hide();
    // The base's slot is taken off the button first, so that one click starts one print and not
    // the plain grid print as well.
    if (auto *print = bannerWidget()->findChild<QToolButton *>(u"SpeedButton10"_s)) {
        disconnect(print, &QToolButton::clicked, this, &StatForm::printGrid);
        connect(print, &QToolButton::clicked, this, &GroupStatForm::printStatGrid);
    }
    if (runButton())
        connect(runButton(), &QToolButton::clicked, this, &GroupStatForm::runStat);

    // The grouping pages above the grid; building them runs nothing.
    QTabWidget *pages = chartPages();
    for (const GroupStatPage &p : std::as_const(m_member.pages))
        pages->addTab(new QWidget(pages), p.caption);
    pages->setDocumentMode(true);
    pages->setVisible(true);
    pages->setMaximumHeight(pages->tabBar()->sizeHint().height() + 2);
    m_controls->setContentsMargins(0, 0, 0, 0);
    m_controls->addWidget(m_range);
    m_controls->addStretch();
    gridColumn()->insertLayout(0, m_controls);
    gridColumn()->insertWidget(1, pages);
    pages->setVisible(!m_member.pages.isEmpty());
    if (!m_member.sideChart.isEmpty()) {
        // The grid on the left, the member's bar chart on its right.
        auto *beside = new QSplitter(Qt::Horizontal, this);
        // The position is read before the grid leaves the layout, so the splitter can take exactly
        // that place.
        const int at = gridColumn()->indexOf(grid());
        gridColumn()->removeWidget(grid());
        beside->addWidget(grid());
        m_sideChart = new StatChart(StatChart::Kind::Bar, m_member.sideChart, beside);
        m_sideChart->setObjectName(u"Chart1"_s);
        beside->addWidget(m_sideChart);
        beside->setStretchFactor(1, 1);
        gridColumn()->insertWidget(at, beside, 1);
    }
    // Connected after the pages are added, because adding the first tab already changes the
    // current index and would start a run.
    connect(pages, &QTabWidget::currentChanged, this, [this] { runStat(); });

    grid()->setFindEnabled(true);
    grid()->setTitleSortEnabled(m_member.titleSort);
    if (m_member.maximised)
        setWindowState(Qt::WindowMaximized);
}

void GroupStatForm::fitGridBesideChart()
{
    // The grid as wide as its columns' texts, up to three fifths of the
    // width it shares with the chart; the chart takes the rest.
    auto *beside = m_sideChart ? qobject_cast<QSplitter *>(m_sideChart->parentWidget()) : nullptr;
    if (!beside)
        return;
    // A total of 0 means the splitter has no width to share out yet, and its sizes stay as they
    // are. With 1000 pixels and columns needing 900, the grid gets 600 and the chart 400; with
    // columns needing 350, they get 350 and 650.
    const QList<int> sizes = beside->sizes();
    const int total = std::accumulate(sizes.cbegin(), sizes.cend(), 0);
    if (total <= 0)
        return;
    const int gridWidth = std::min(grid()->widthForContent(), total * 3 / 5);
    beside->setSizes({gridWidth, total - gridWidth});
}

GroupStatForm::~GroupStatForm()
{
    // m_result is destroyed with this class's members, before the base deletes the grid as a child
    // widget. The grid goes back to the base's record set so that it never points at a deleted
    // one.
    grid()->setRecordSet(&recordSet());
}

void GroupStatForm::showEvent(QShowEvent *event)
{
    StatForm::showEvent(event);
    m_range->presetToday();
    closeResult();
    if (m_member.onShow)
        m_member.onShow();
}

// The shared picker window is preferred and looked up again at each call; failing that, one picker
// is created on first need and kept as a child of this form.
TfrmfenxiJczdy *GroupStatForm::fieldPicker()
{
    if (auto *shared = m_ctx.windows.as<TfrmfenxiJczdy>(u"TfrmfenxiJczdy"_s))
        return shared;
    if (!m_ownPicker)
        m_ownPicker = new TfrmfenxiJczdy(this);
    return m_ownPicker;
}

void GroupStatForm::setPages(const QString &source, const QList<GroupStatPage> &pages, const QStringList &pickerFields)
{
    m_member.source = source;
    m_member.pages = pages;
    m_member.pickerFields = pickerFields;
    QTabWidget *tabs = chartPages();
    // Removing and adding tabs changes the current index; with signals on, each such change would
    // call runStat in the middle of the rebuild.
    const QSignalBlocker quiet(tabs);
    while (tabs->count() > 0) {
        QWidget *page = tabs->widget(0);
        tabs->removeTab(0);
        // removeTab only takes the page out of the tab widget and does not delete it.
        delete page;
    }
    for (const GroupStatPage &p : pages)
        tabs->addTab(new QWidget(tabs), p.caption);
    tabs->setCurrentIndex(0);
    tabs->setVisible(!pages.isEmpty());
}

void GroupStatForm::closeResult()
{
    // The grid lets go of the result before it is deleted. The months and the title of the last
    // run are kept, since printStatGrid can still use them.
    grid()->setRecordSet(&recordSet());
    m_result.reset();
    setStatFooter(false);
    if (m_sideChart)
        m_sideChart->clear();
}

void GroupStatForm::runStat()
{
    if (m_member.checks && !m_member.checks())
        return;
    const auto months = m_range->checkedRange();
    if (!months)
        return;
    const auto &[from, to] = *months;
    // Stored before the member's hooks are called, because they may ask runningRange for the
    // months of this run.
    m_runFrom = from;
    m_runTo = to;
    if (m_member.statement) {
        runOwnStatement(from, to);
        return;
    }

    // The page is found by its caption, so captions must differ within a member; of two equal ones
    // the first would answer for both. The iterator points into m_member.pages, so prepare must
    // not call setPages.
    const QString caption = chartPages()->tabText(chartPages()->currentIndex());
    const auto page = std::find_if(m_member.pages.cbegin(), m_member.pages.cend(),
                                   [&](const GroupStatPage &p) { return p.caption == caption; });
    if (page == m_member.pages.cend())
        return;

    std::optional<GroupStatMember::Part> part;
    try {
        // Without a prepare hook the run has no extra condition and no aggregated items, just the
        // grouping columns and perhaps the count.
        part = m_member.prepare ? m_member.prepare() : GroupStatMember::Part{};
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"统计失败，统计结果没有改变。"_s);
        return;
    }
    if (!part)
        return;

    GroupQuery query{.source = m_member.source,
                     .condition = part->condition,
                     .conditionBinds = part->binds,
                     .groupBy = page->columns,
                     .count = page->count,
                     .items = part->itemSelect,
                     .fromMonth = from,
                     .toMonth = to};
    // A page without columns is the custom one: the picker supplies the grouping, and cancelling
    // it leaves the shown result alone.
    if (page->columns.isEmpty()) {
        TfrmfenxiJczdy *picker = fieldPicker();
        picker->setCandidates(m_member.pickerFields);
        picker->exec();
        if (!picker->isOk)
            return;
        query.groupBy = picker->fields();
    }
    // The title is worked out with the run's inputs but stored only after showResult succeeds, so
    // that title, months and rows belong together.
    const QString title = m_member.title ? m_member.title(from, to) : QString();
    const GroupStatement statement = buildGroupStatement(query, m_ctx.dm.db().dialect());
    if (!showResult(statement))
        return;
    m_statement = statement;
    m_fromMonth = from;
    m_toMonth = to;
    m_title = title;
    getGrid(statement);
}

void GroupStatForm::runOwnStatement(const QString &from, const QString &to)
{
    std::optional<GroupStatement> statement;
    try {
        statement = m_member.statement(from, to);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"统计失败，统计结果没有改变。"_s);
        return;
    }
    if (!statement)
        return;
    const QString title = m_member.title ? m_member.title(from, to) : QString();
    if (!showResult(*statement))
        return;
    m_statement = *statement;
    m_fromMonth = from;
    m_toMonth = to;
    m_title = title;
    getGrid(*statement);
    // afterRun gets the rows just shown and a null chart if the member has none. The widths are
    // fitted last, as they depend on the columns getGrid has set.
    if (m_member.afterRun)
        m_member.afterRun(*m_result, m_sideChart);
    fitGridBesideChart();
}

// The query runs in a new record set, so a failure drops that one and leaves the grid on the old
// rows.
bool GroupStatForm::showResult(const GroupStatement &statement)
{
    auto rows = std::make_unique<RecordSet>(m_ctx.dm.db());
    rows->setColumnKinds(statement.kinds);
    try {
        rows->open(statement.sql, statement.binds);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"统计失败，统计结果没有改变。"_s);
        return false;
    }
    // The grid switches first; the assignment then deletes the previous result, which nothing
    // shows any more.
    grid()->setRecordSet(rows.get());
    m_result = std::move(rows);
    return true;
}

// For the fields 所属部门, 人数 and 项目1 the footers are the word 合计, a plain sum and a sum in the money
// format. The first column gets the word whatever it holds, so its values are not summed.
void GroupStatForm::getGrid(const GroupStatement &statement)
{
    const GroupStatMember::GridPolicy &policy = m_member.grid;
    if (m_member.columns) {
        grid()->setColumns(m_member.columns(statement));
        setStatFooter(true);
        return;
    }
    QList<GridColumn> columns;
    for (int i = 0; i < statement.fields.size(); ++i) {
        const QString &field = statement.fields.at(i);
        GridColumn c{.field = field, .title = statement.captions.at(i)};
        if (i == 0) {
            c.footer = GridColumn::Footer::Text;
            c.footerText = u"合计"_s;
        } else if (field == kCount) {
            c.footer = GridColumn::Footer::Sum;
        } else if (!policy.groupingColumns.contains(field)) {
            c.footer = GridColumn::Footer::Sum;
            // plainColumns is matched against the title, because the field of an item is just its
            // alias, such as 项目1.
            if (policy.moneyFormat && !policy.plainColumns.contains(c.title))
                c.format = kMoney;
        }
        columns << c;
    }
    grid()->setColumns(columns);
    setStatFooter(true);
    grid()->autoFitColumns();
    if (policy.extraWidth != 0) {
        // Grid columns are numbered from 1 here. The extra width is added to the fitted width, so
        // autoFitColumns has to come first.
        for (int c = 1; c <= columns.size(); ++c)
            grid()->setColumnWidth(c, grid()->columnWidth(c) + policy.extraWidth);
    }
}

void GroupStatForm::printStatGrid()
{
    // Refused before anything is looked at, run or not.
    if (!OutputRight::granted())
        return;
    if (!m_result && !m_member.printWithoutResult)
        return;
    // Before a run the title names the range of the last one (empty at first).
    const QString title = m_result || !m_member.title ? m_title : m_member.title(m_fromMonth, m_toMonth);
    const GridSnapshot shown = grid()->snapshot(title);
    if (m_member.print == GroupStatMember::Print::GridPrinter) {
        const GridBands bands{.centre = title, .right = u" \n打印日期：[Date]\n "_s, .footer = u"Page. [Page]"_s};
        PreviewCall::gridReport(shown, bands, this, PreviewBanner::Reduced);
    } else {
        PreviewCall::gridReport(shown, title + u"\n\n"_s, printDateHeader(), this);
    }
}

void refuseStatRun(const QString &text, QWidget *focus)
{
    prompt().message(text, u"提示"_s, Prompt::Icon::Exclamation);
    focus->setFocus();
}

bool choicesMade(std::initializer_list<std::pair<QComboBox *, QString>> choices)
{
    // Stops at the first list without a selection, so the user sees one message at a time.
    for (const auto &[list, message] : choices) {
        if (list->currentIndex() < 0) {
            refuseStatRun(message, list);
            return false;
        }
    }
    return true;
}
