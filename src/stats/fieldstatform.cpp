/*
 * Runs grouping queries chosen from a tree and shows each result in the grid and the charts.
 * FormShow rebuilds the tree, and a click goes through showStat to a simple statistic, a fixed or
 * picked combination, or one of the cross-tab windows. The first three end in run, which asks for
 * the range, reads the rows and only then replaces what is shown. The member description supplies
 * the table, columns, titles, charts and print mode. The grid points at a record set held in
 * m_shown, so the two must be changed in the right order.
 */
#include "fieldstatform.h"

#include "crosstabform.h"
#include "crosstabpicker.h"
#include "fieldpicker.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/dberror.h"
#include "platform/report/previewcall.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Kind = StatChart::Kind;

// These texts are both the labels in the tree and the keys showStat compares a clicked item with.
const QString kAdvanced = u"高级统计分析"_s;
const QString kCustom = u"用户自定义高级分类统计"_s;
const QString kPickedCombination = u"用户自定义搭配"_s;

// The rows a grid shows as the result of a run.
FieldStatResult resultOf(const RecordSet &rows)
{
    // The values are copied out, so the result does not depend on the record set staying open.
    FieldStatResult result{rows.fieldNames(), {}};
    result.rows.reserve(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r) {
        QVariantList values;
        values.reserve(result.fields.size());
        for (int c = 0; c < result.fields.size(); ++c)
            values << rows.valueAt(r, c);
        result.rows << values;
    }
    return result;
}

// Turns a member description into the frame's configuration. A member that names no charts gets
// the three default ones; a member that names its own gets exactly those, each as a bar chart.
StatFormConfig configOf(const FieldStatMember &m)
{
    StatFormConfig c;
    c.caption = m.caption;
    c.printHeader = m.printHeader.isEmpty() ? m.caption : m.printHeader;
    c.tree = true;
    if (m.charts.isEmpty()) {
        c.charts = {
            {u"柱形图统计"_s, u"Chart2"_s, Kind::Bar, u"柱形图统计数量"_s, u"打印圆柱形"_s},
            {u"圆饼图统计"_s, u"Chart3"_s, Kind::Pie, u"圆饼图统计数量"_s, u"打印圆饼图"_s},
            {u"线形图统计"_s, u"Chart4"_s, Kind::Line, u"线形图统计数量"_s, u"打印线形图"_s},
        };
    }
    for (const FieldStatMember::Chart &chart : m.charts)
        c.charts.append({chart.page, chart.name, Kind::Bar, chart.title, chart.printItem});
    return c;
}

} // namespace

// The base class is initialised before m_member, so configOf reads the member before it is moved
// from.
FieldStatForm::FieldStatForm(ShellContext &ctx, FieldStatMember member, QWidget *parent)
    : StatForm(ctx, configOf(member), parent)
    , m_member(std::move(member))
{
    // mid(4) drops the first four characters: a window "TfrmAbc" gets the object name "frmAbc".
    setObjectName(u"frm"_s + m_member.window.mid(4));
    // With neither a template nor plainPrint the button keeps its connection to printGrid. The
    // other two cases drop that connection first, or one click would print twice.
    auto *print = bannerWidget()->findChild<QToolButton *>(u"SpeedButton10"_s);
    if (!m_member.report.isEmpty()) {
        // 打印报表 prints the member's template, fitted to the last grouping.
        disconnect(print, &QToolButton::clicked, this, &StatForm::printGrid);
        connect(print, &QToolButton::clicked, this, [this] { printReport(m_member.report); });
    } else if (m_member.plainPrint) {
        // The grid as shown, with no page header of the window's own.
        disconnect(print, &QToolButton::clicked, this, &StatForm::printGrid);
        connect(print, &QToolButton::clicked, this,
                [this] { PreviewCall::gridReport(grid()->snapshot(QString()), QString(), QString(), this); });
    }
    setColumns(m_member.firstTitle, m_member.firstTitle);
    tree()->setMaximumWidth(200);
    tree()->setCursor(Qt::PointingHandCursor);
    connect(tree(), &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { showStat(item); });
    setWindowState(Qt::WindowMaximized);
}

FieldStatForm::~FieldStatForm()
{
    // m_shown is destroyed before the base class part, so the grid is given the frame's own record
    // set back and is not left pointing at freed rows.
    grid()->setRecordSet(&recordSet());
}

void FieldStatForm::setColumns(const QStringList &fields, const QString &title)
{
    // A single field gets the wide column with the caller's title; with several fields `title` is
    // not used and each column is headed by its field name.
    if (fields.size() == 1) {
        setColumns(fields.first(), title);
        return;
    }
    // Several grouped columns, each under its name, then the count and the measure.
    QList<GridColumn> columns;
    for (const QString &f : fields)
        columns << GridColumn{.field = f, .title = f, .width = 100};
    columns.first().footer = GridColumn::Footer::Text;
    columns.first().footerText = u"合计"_s;
    columns << GridColumn{.field = m_member.countField, .title = m_member.titles.value(0, m_member.countField), .width = 70,
                          .footer = GridColumn::Footer::Sum, .textColor = Qt::blue, .bold = true};
    // The measure column goes by its alias when the member has one. With neither alias nor measure
    // the grid ends at the count.
    const QString measure = m_member.measureAs.isEmpty() ? m_member.measure : m_member.measureAs;
    if (!measure.isEmpty())
        columns << GridColumn{.field = measure, .title = m_member.titles.value(1, measure), .width = 100,
                              .footer = GridColumn::Footer::Sum, .textColor = Qt::red, .bold = true};
    grid()->setColumns(columns);
}

void FieldStatForm::setColumns(const QString &field, const QString &title)
{
    QList<GridColumn> columns = {
        GridColumn{.field = field, .title = title, .width = 300, .footer = GridColumn::Footer::Text, .footerText = u"合计"_s},
        GridColumn{.field = m_member.countField, .title = m_member.titles.value(0, m_member.countField), .width = 70,
                   .footer = GridColumn::Footer::Sum, .textColor = Qt::blue, .bold = true},
    };
    // Chosen as in the overload for several fields; run picks the measure's name the same way to
    // find its column again.
    const QString measure = m_member.measureAs.isEmpty() ? m_member.measure : m_member.measureAs;
    if (!measure.isEmpty())
        columns << GridColumn{.field = measure, .title = m_member.titles.value(1, measure), .width = 100,
                              .footer = GridColumn::Footer::Sum, .textColor = Qt::red, .bold = true};
    grid()->setColumns(columns);
}

void FieldStatForm::showEvent(QShowEvent *event)
{
    StatForm::showEvent(event);
    FormShow();
}

void FieldStatForm::FormShow()
{
    // The loop ends at the first index for which chart(i) is null.
    for (int i = 0; chart(i); ++i)
        chart(i)->clear();
    chartPages()->setCurrentIndex(0);
    buildTree();
}

QStringList FieldStatForm::simpleItems()
{
    return m_member.simple;
}

QString FieldStatForm::columnOf(const QString &item)
{
    // By default an item's text is itself the column name; a subclass whose items read differently
    // overrides this together with simpleItems.
    return item;
}

void FieldStatForm::buildTree()
{
    QTreeWidget *t = tree();
    t->clear();
    // Builds exactly two levels, a root and its children, which showStat relies on when it takes
    // the parent's text as the kind of statistic.
    const auto root = [t](const QString &text, const QStringList &children) {
        auto *node = new QTreeWidgetItem(t, {text});
        for (const QString &c : children)
            new QTreeWidgetItem(node, {c});
    };
    root(m_member.simpleRoot, simpleItems());
    QStringList advanced;
    for (const FieldStatMember::Combo &combo : m_member.combos)
        advanced << combo.item;
    // The entry for picked columns appears only if the member offers candidates, and showStat
    // repeats that test.
    if (!m_member.comboPicker.isEmpty())
        advanced << kPickedCombination;
    advanced << m_member.crossItems;
    if (!advanced.isEmpty())
        root(kAdvanced, advanced);
    if (!m_member.pickerColumns.isEmpty())
        root(kCustom, {kCustom});
    t->expandAll();
    // At least 200 px, wider when an item (a combination of three fields) needs it.
    int widest = 0;
    const QFontMetrics metrics(t->font());
    // A child is indented twice and a root once: with an indentation of 20, a child text of 190
    // pixels needs 230, so the limit rises above 200 even before the margin is added.
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        widest = std::max(widest, metrics.horizontalAdvance((*it)->text(0)) + t->indentation() * ((*it)->parent() ? 2 : 1));
    const int margin = 2 * t->frameWidth() + t->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    t->setMaximumWidth(std::max(200, widest + margin));
}

// Dispatches on the texts of the item and its parent. Under the advanced root the fixed
// combinations are tried first, then the picked one, and whatever is left is taken for a cross-tab
// item, so the order of the tests matters.
void FieldStatForm::showStat(QTreeWidgetItem *item)
{
    if (!item || !item->parent())
        return;
    const QString parent = item->parent()->text(0);
    const QString text = item->text(0);
    const auto combo = std::find_if(m_member.combos.cbegin(), m_member.combos.cend(),
                                    [&](const FieldStatMember::Combo &c) { return c.item == text; });
    if (parent == m_member.simpleRoot)
        getData(text);
    else if (parent == kAdvanced && combo != m_member.combos.cend())
        getGroupData(combo->fields, combo->label);
    else if (parent == kAdvanced && text == kPickedCombination && !m_member.comboPicker.isEmpty())
        pickCombination();
    else if (parent == kAdvanced)
        openCrossTab(text);
    else if (parent == kCustom && item->text(0) == kCustom)
        openPicker();
}

void FieldStatForm::getData(const QString &item)
{
    run({columnOf(item)}, columnOf(item), item);
}

void FieldStatForm::getGroupData(const QStringList &fields, const QString &label)
{
    // value(0) yields an empty title for an empty list, where first() would be invalid; run then
    // returns at once.
    run(fields, label, fields.value(0));
}

// The common path of the simple, combined and picked statistics. An empty column list or a range
// that was not given ends it before the database is touched.
void FieldStatForm::run(const QStringList &columns, const QString &label, const QString &title)
{
    if (columns.isEmpty())
        return;
    const std::optional<std::pair<QDate, QDate>> asked = range();
    if (!asked)
        return;
    Db &db = m_ctx.dm.db();
    FieldStatStatement statement;
    std::unique_ptr<RecordSet> rows;
    try {
        const auto [from, to] = *asked;
        // The first column goes in as the main field and the rest as moreFields, keeping the order
        // in which they were asked for.
        statement = fieldStatStatement(FieldStatQuery{.table = m_member.table,
                                                      .field = columns.first(),
                                                      .countField = m_member.countField,
                                                      .measure = m_member.measure,
                                                      .rangeColumn = m_member.rangeColumn,
                                                      .from = from,
                                                      .to = to,
                                                      .moreFields = columns.mid(1),
                                                      .measureAs = m_member.measureAs},
                                       db.dialect());
        // One read: the grid shows these rows once they are all read, so a
        // refused run leaves the last result in place.
        rows = std::make_unique<RecordSet>(db);
        rows->open(statement.sql, statement.binds);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"统计失败，统计结果没有改变。"_s);
        return;
    }
    m_result = resultOf(*rows);
    // The grid must switch to the new rows before the assignment to m_shown, because that
    // assignment destroys the record set the grid was showing until now.
    grid()->setRecordSet(rows.get());
    m_shown = std::move(rows);
    setColumns(statement.groupFields, title);
    setStatFooter(true);
    // A negative fitExtra keeps the fixed widths set in setColumns. Otherwise each column is
    // fitted and then widened by that amount; grid columns are numbered from 1.
    if (m_member.fitExtra >= 0) {
        grid()->autoFitColumns();
        for (int c = 1; c <= grid()->columns().size(); ++c)
            grid()->setColumnWidth(c, grid()->columnWidth(c) + m_member.fitExtra);
    }
    // The label's column, the count after the grouped ones, the measure last.
    const int labelColumn = std::max<int>(0, columns.indexOf(label));
    // With two grouped columns the result holds them at 0 and 1, the count at 2 and the measure at
    // 3.
    const int countColumn = int(columns.size());
    // Each chart writes its values as the grid shows their column (the sums
    // of money with two decimals).
    const QString measure = m_member.measureAs.isEmpty() ? m_member.measure : m_member.measureAs;
    for (int i = 0; chart(i); ++i) {
        // A member using the default charts has an empty list here, so value(i) returns a default
        // entry instead of reading out of range.
        const bool ofMeasure = m_member.charts.value(i).ofMeasure;
        // Grid columns count from 1, so a result of 0 or less means the column is not shown and
        // the chart gets an empty format.
        const int shown = grid()->columnOf(ofMeasure ? measure : m_member.countField);
        chart(i)->setValueFormat(shown > 0 ? grid()->columnFormat(shown) : QString());
        chart(i)->setPoints(fieldStatPoints(m_result, labelColumn, ofMeasure ? countColumn + 1 : countColumn));
    }
}

// Splits an item of the form "department level|column". "按一级部门|性别" opens the cross-tab with 一级部门
// and 性别; any other first part selects 展开部门. Text without exactly one bar is ignored.
void FieldStatForm::openCrossTab(const QString &item)
{
    const QStringList parts = item.split(QLatin1Char('|'));
    if (parts.size() != 2)
        return;
    auto *crossTab = m_ctx.windows.as<CrossTabForm>(u"TfrmfenxiGjelse"_s);
    if (!crossTab)
        return;
    crossTab->tabName = m_member.table;
    crossTab->open(parts.first() == u"按一级部门"_s ? u"一级部门"_s : u"展开部门"_s, parts.at(1), item);
}

void FieldStatForm::pickCombination()
{
    auto *picker = m_ctx.windows.as<TfrmfenxiJczdy>(u"TfrmfenxiJczdy"_s);
    if (!picker)
        return;
    // The candidates are set at each call, since the picker window comes from the shared window
    // list and may hold those of another member.
    picker->setCandidates(m_member.comboPicker);
    picker->exec();
    // The picked fields are grouped in the order they were added, and the charts are labelled by
    // the first.
    if (picker->isOk)
        getGroupData(picker->fields(), picker->firstField());
}

// Hands the table to the cross-tab window before the picker runs; nothing is read back here after
// exec(). If either window is unavailable, nothing opens.
void FieldStatForm::openPicker()
{
    auto *picker = m_ctx.windows.as<CrossTabPicker>(u"TfrmfenxiZdyElse"_s);
    auto *crossTab = m_ctx.windows.as<CrossTabForm>(u"TfrmfenxiGjelse"_s);
    if (!picker || !crossTab)
        return;
    crossTab->tabName = m_member.table;
    picker->setCategories(m_member.pickerColumns);
    picker->exec();
}

// Returns null for a window name without a member description. The new form has no parent, so the
// caller has to take ownership.
FieldStatForm *newModuleStatForm(ShellContext &ctx, const QString &window)
{
    const FieldStatMember *member = moduleStatMember(window);
    return member ? new FieldStatForm(ctx, *member) : nullptr;
}
