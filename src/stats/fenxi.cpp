/*
 * Runs the personnel statistics window: a tree of items, a result grid and four charts. FormShow
 * loads the archive totals and rebuilds the tree; a click reaches showStat, which counts a simple
 * item in place through getData or opens a cross-tab window. getData writes its result to the
 * operator's scratch rows and opens the record set on them, and drawCharts and dataSort work from
 * those stored rows without counting again. showArchiveTotals also serves the archive's cross-tab
 * window.
 */
#include "fenxi.h"

#include "deprows.h"
#include "crosstabform.h"

#include "frame/dm.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Kind = StatChart::Kind;

// Both the heading of the tree's first group and the text by which showStat recognises that
// group's items.
const QString kSimple = u"简单分类统计分析"_s;

StatFormConfig fenxiConfig()
{
    StatFormConfig c;
    c.caption = u"人事统计分析"_s;
    c.printHeader = u"人事分析"_s;
    c.tree = true;
    // The order fixes the chart numbers used below: 0 has the two series for men and women, 1 to 3
    // show the totals.
    c.charts = {
        {u"柱形图统计（男女）"_s, u"Chart1"_s, Kind::TwoBar, u"柱形图（男、女）统计人数"_s, u"打印圆柱形（男女）"_s},
        {u"柱形图统计"_s, u"Chart2"_s, Kind::Bar, u"柱形图统计人数"_s, u"打印圆柱形"_s},
        {u"圆饼图统计"_s, u"Chart3"_s, Kind::Pie, u"圆饼图统计人数"_s, u"打印圆饼图"_s},
        {u"线形图统计"_s, u"Chart4"_s, Kind::Line, u"线形图统计人数"_s, u"打印线形图"_s},
    };
    return c;
}

// The groups of the tree after the simple items, with their items.
const QList<std::pair<QString, QStringList>> &crossTabGroups()
{
    // Built once, on first use. The nested loops give ten items, the five for 按一级部门 first. The
    // part after "|" must be a key of the table in openCrossTab, or a click on the item does
    // nothing.
    static const QList<std::pair<QString, QStringList>> groups = [] {
        QStringList advanced;
        for (const char *rows : {"按一级部门", "按展开部门"})
            for (const char *col : {"学历统计", "职务统计", "职称统计", "工种统计", "等级统计"})
                advanced << QString::fromUtf8(rows) + QLatin1Char('|') + QString::fromUtf8(col);
        const auto pair = [](const char *what) {
            return QStringList{u"按一级部门|"_s + QString::fromUtf8(what), u"按展开部门|"_s + QString::fromUtf8(what)};
        };
        return QList<std::pair<QString, QStringList>>{
            {u"高级分类统计分析"_s, advanced},
            {u"年龄结构统计分析"_s, pair("年龄结构")},
            {u"工龄结构统计分析"_s, pair("工龄结构")},
            {u"本单位工龄结构统计分析"_s, pair("本单位工龄结构")},
            {u"用户自定义高级分类统计"_s, {u"用户自定义高级分类统计"_s}},
        };
    }();
    return groups;
}

// A cross-tab item of the tree ("按展开部门|年龄结构") opens the archive
// cross-tab under the item's caption; 用户自定义高级分类统计 opens its picker.
void openCrossTab(ShellContext &ctx, const QString &item)
{
    // Handled ahead of the split because this item has no "|" and names no column.
    if (item == u"用户自定义高级分类统计"_s) {
        if (auto *picker = ctx.windows.as<QDialog>(u"TfrmFenxiZdy"_s))
            picker->exec();
        return;
    }
    // From the second half of an item to the archive column counted. 学历统计 counts 第一学历.
    static const QHash<QString, QString> columns = {
        {u"学历统计"_s, u"第一学历"_s}, {u"职务统计"_s, u"职务"_s},   {u"职称统计"_s, u"职称"_s},
        {u"工种统计"_s, u"工种"_s},     {u"等级统计"_s, u"等级"_s},   {u"年龄结构"_s, u"年龄"_s},
        {u"工龄结构"_s, u"总工龄"_s},   {u"本单位工龄结构"_s, u"本单位工龄"_s}};
    const QStringList parts = item.split(QLatin1Char('|'));
    // "按展开部门|年龄结构" splits in two and its second part leads to 年龄. With no second part, or an
    // unknown one, value() gives an empty string and the function returns without opening
    // anything.
    const QString column = columns.value(parts.value(1));
    if (column.isEmpty())
        return;
    // Any first part other than 按一级部门 is treated as the expanded view.
    const QString row = parts.first() == u"按一级部门"_s ? kFirstLevelView : kExpandedView;
    if (auto *form = ctx.windows.as<CrossTabForm>(u"TfrmFenxiGj"_s))
        form->open(row, column, item);
}

} // namespace

TfrmFenxi::TfrmFenxi(ShellContext &ctx, QWidget *parent)
    : StatForm(ctx, fenxiConfig(), parent)
{
    setObjectName(u"frmFenxi"_s);
    chart(0)->setToolTip(u"【红】表示【男】，【绿】表示【女】"_s);

    // 年龄结构, 升序排列 and 降序排列 before 打印图形.
    auto *ages = new QMenu(this);
    ages->setObjectName(u"PopupMenu4"_s);
    for (const auto &[text, window] : {std::pair{"设置【年龄结构】", "TfrmSetAge"}, std::pair{"设置【工龄结构】", "TfrmSetGl"},
                                       std::pair{"设置【本单位工龄结构】", "TfrmSetBgl"}}) {
        // The window name is captured as a string of its own because the action fires long after
        // the loop has ended. The editor is looked up at each click.
        connect(ages->addAction(QString::fromUtf8(text)), &QAction::triggered, this, [this, name = QString::fromLatin1(window)] {
            if (auto *editor = m_ctx.windows.as<QDialog>(name))
                editor->exec();
        });
    }
    m_ascending = sortMenu(u"PopupMenu2"_s, u"升序"_s, u"asc"_s);
    m_descending = sortMenu(u"PopupMenu3"_s, u"降序"_s, u"desc"_s);
    // The new buttons are inserted from this position on, so they appear in the order of the three
    // menuButton calls below. addButton chooses its own place, hence the removal and reinsertion.
    const int at = banner()->indexOf(bannerWidget()->findChild<QToolButton *>(u"SpeedButton2"_s));
    const auto menuButton = [&](const QString &name, const QString &caption, QMenu *menu, int index) {
        QToolButton *b = addButton(name, caption);
        banner()->removeWidget(b);
        banner()->insertWidget(index, b);
        connect(b, &QToolButton::clicked, this, [b, menu] { popupUnder(b, menu); });
    };
    menuButton(u"SpeedButton3"_s, u"年龄结构"_s, ages, at);
    menuButton(u"SpeedButton11"_s, u"升序排列"_s, m_ascending, at + 1);
    menuButton(u"SpeedButton1"_s, u"降序排列"_s, m_descending, at + 2);

    const auto column = [](const char *field, const char *title, bool sum = false) {
        return GridColumn{.field = QString::fromUtf8(field), .title = QString::fromUtf8(title), .width = 60,
                          .footer = sum ? GridColumn::Footer::Sum : GridColumn::Footer::None};
    };
    QList<GridColumn> columns = {
        GridColumn{.field = u"项目名称"_s, .title = u"项目名称"_s, .width = 160, .footer = GridColumn::Footer::Text,
                   .footerText = u"合计"_s},
        column("男", "人数|男", true),
        column("女", "人数|女", true),
        column("总人数", "人数|合计", true),
        column("男比例", "百分比|男"),
        column("女比例", "百分比|女"),
        column("男平均", "平均年龄|男"),
        column("女平均", "平均年龄|女"),
        column("平均年龄", "平均年龄|总平均"),
        column("百分比", "占员工总人数百分比"),
    };
    // These are positions in the list above: 3 is 总人数 and 9 is 百分比. Inserting a column before them
    // means adjusting the numbers.
    columns[3].textColor = Qt::blue;
    columns[3].bold = true;
    columns[9].width = 120;
    grid()->setColumns(columns);

    auto *labels = new QHBoxLayout;
    m_count = new QLabel(u"当前记录数：0"_s, this);
    m_count->setObjectName(u"Label1"_s);
    // This label and the next stay empty until showArchiveTotals fills them from FormShow.
    m_total = new QLabel(this);
    m_total->setObjectName(u"Label2"_s);
    m_average = new QLabel(this);
    m_average->setObjectName(u"Label3"_s);
    for (QLabel *l : {m_count, m_total, m_average})
        labels->addWidget(l);
    labels->addStretch();
    gridColumn()->addLayout(labels);

    connect(tree(), &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { showStat(item); });
    setWindowState(Qt::WindowMaximized);
}

TfrmFenxi::~TfrmFenxi() = default;

// Builds one sort menu for a fixed direction. Caption and field can differ: 合计人数 sorts by 总人数. The
// 项目名称 entry has to stay first, because getData renames the first action after the item shown.
QMenu *TfrmFenxi::sortMenu(const QString &name, const QString &suffix, const QString &direction)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(name);
    const QList<std::pair<QString, QString>> items = {
        {u"项目名称"_s, u"项目名称"_s}, {u"男"_s, u"男"_s}, {u"女"_s, u"女"_s}, {u"合计人数"_s, u"总人数"_s}, {u"平均年龄"_s, u"平均年龄"_s}};
    for (const auto &[caption, field] : items) {
        QAction *a = menu->addAction(u"按【%1】%2"_s.arg(caption, suffix));
        connect(a, &QAction::triggered, this, [this, field = field, direction] { dataSort(field, direction); });
    }
    return menu;
}

void TfrmFenxi::showEvent(QShowEvent *event)
{
    StatForm::showEvent(event);
    FormShow();
}

// The totals read here serve every statistic until the window is shown again: showStat tests them
// and getData passes them to the counts.
void TfrmFenxi::FormShow()
{
    m_totals = showArchiveTotals(m_ctx.dm.db(), m_total, m_average);
    m_count->setText(u"当前记录数：0"_s);
    for (int i = 0; i < 4; ++i)
        chart(i)->clear();
    chartPages()->setCurrentIndex(0);
    buildTree();
}

// clear() deletes the old tree items, so no pointer to one may be kept across a rebuild.
void TfrmFenxi::buildTree()
{
    QTreeWidget *t = tree();
    t->clear();
    auto *simple = new QTreeWidgetItem(t, {kSimple});
    // The two department views are listed before the query runs, so they and the cross-tab groups
    // are in the tree even when reading the fields fails.
    QStringList items{kFirstLevelView, kExpandedView};
    try {
        // Compared with [列名], while the tree shows [标题名], so renaming a title does not bring an
        // excluded field back. A field must also have [查询依据] set to be listed.
        const QStringList excluded = {u"所属部门"_s, u"编号"_s, u"姓名"_s, u"性别"_s, u"曾用名"_s, u"英文名"_s, u"身份证号"_s};
        const Rows rows = m_ctx.dm.db().query(u"select [标题名],[列名],[查询依据] from [人事档案界面] order by [编号]"_s, {},
                                              u"read the archive's fields"_s);
        for (const QVariantList &r : rows.data)
            if (r.at(2).toBool() && !excluded.contains(r.at(1).toString()))
                items << r.at(0).toString();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取统计项目失败，列表是空的。"_s);
    }
    for (const QString &text : items)
        new QTreeWidgetItem(simple, {text});
    for (const auto &[group, children] : crossTabGroups()) {
        auto *node = new QTreeWidgetItem(t, {group});
        for (const QString &text : children)
            new QTreeWidgetItem(node, {text});
    }
    t->expandAll();
}

// The test for an empty archive comes first, so its message appears for group headings too. After
// that a heading, having no parent, is ignored, and the parent's text decides between a simple
// count and a cross-tab.
void TfrmFenxi::showStat(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (m_totals.total == 0) {
        prompt().message(u"员工总人数为０，不能进行统计，请先添加员工！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    QTreeWidgetItem *parent = item->parent();
    if (!parent)
        return;
    if (parent->text(0) == kSimple)
        getData(item->text(0));
    else
        openCrossTab(m_ctx, item->text(0));
}

// Counts one simple item and shows the result. Everything that can throw DbError stands inside the
// try block, and the title, menus and charts are touched only after it, so a failed run leaves
// them as they were.
void TfrmFenxi::getData(const QString &item)
{
    Db &db = m_ctx.dm.db();
    const QString opr = m_ctx.dm.op.oprName;
    std::optional<WaitWindow> wait(std::in_place, this);
    wait->setMaximum(100);
    wait->setPosition(0);
    try {
        const FieldItem field = FieldItem::lookup(db, item);
        // The department rows and the counts are replaced together, in one
        // run, and shown as it wrote them.
        ScratchRun run(db, opr);
        QList<FieldStatRow> rows;
        if (field.kind == FieldItem::Kind::Field) {
            // A field replaces only the statistic's own rows. The department branch also refills
            // the department scratch table in the same run, with the very rows its counts were
            // made for.
            rows = fieldStatRows(db, field, m_totals.total);
        } else {
            DepartmentStats stats = departmentStats(db, field.kind == FieldItem::Kind::Expanded, m_totals.total);
            run.replace(depNameTable(), depNameValues(stats.deps));
            rows = std::move(stats.rows);
        }
        wait->setPosition(50);
        QList<QVariantList> values;
        values.reserve(rows.size());
        for (const FieldStatRow &r : rows)
            values.append(statValues(r));
        run.replace(statTable(), values);
        run.writeAndRead(statTable(), [&](RowReader &shown) {
            recordSet().open(statTable().selectSql(u"[sid]"_s), {opr}, shown);
        });
    } catch (const DbError &e) {
        // The wait window is closed first so that it does not stand over the failure message.
        wait.reset();
        KorvanApplication::showFailure(e, u"统计【%1】失败，列表是空的。"_s.arg(item));
        return;
    }
    wait->setPosition(80);
    m_count->setText(u"当前记录数：%1"_s.arg(recordSet().recordCount()));
    grid()->setColumnTitle(1, item);
    // The expanded view gets false because its parent rows already include the employees of the
    // departments below them.
    setStatFooter(item != kExpandedView);
    // Only the caption follows the item: for 职务 it reads "按【职务】升序", while the action still sorts
    // by 项目名称.
    m_ascending->actions().first()->setText(u"按【%1】升序"_s.arg(item));
    m_descending->actions().first()->setText(u"按【%1】降序"_s.arg(item));
    chartPages()->setCurrentIndex(0);
    drawCharts();
    wait->setPosition(100);
}

// Reopens the stored rows in another order. `field` and `direction` are placed in the SQL text
// because a column name or sort direction cannot be bound; they come from the fixed lists of
// sortMenu. [sid] settles ties, so rows with equal values keep a definite order in both
// directions.
void TfrmFenxi::dataSort(const QString &field, const QString &direction)
{
    try {
        recordSet().open(statTable().selectSql(u"[%1] %2,[sid]"_s.arg(field, direction)), {m_ctx.dm.op.oprName});
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"排序统计结果失败，列表是空的。"_s);
    }
    drawCharts();
}

// Points are taken in the record set's current order, so the charts follow the last sort. It must
// therefore run after each open().
void TfrmFenxi::drawCharts()
{
    QList<std::pair<QString, double>> male, female, total;
    RecordSet &rs = recordSet();
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString label = rs.valueAt(r, u"项目名称"_s).toString();
        male.append({label, rs.valueAt(r, u"男"_s).toDouble()});
        female.append({label, rs.valueAt(r, u"女"_s).toDouble()});
        total.append({label, rs.valueAt(r, u"总人数"_s).toDouble()});
    }
    chart(0)->setPoints(male, 0);
    chart(0)->setPoints(female, 1);
    for (int i = 1; i < 4; ++i)
        chart(i)->setPoints(total);
}

// Numbers 1 and 2 are the men and the women of the first chart; 3 to 5 are the totals of charts 1
// to 3, the chart being the number less 2. Other numbers give an empty list.
QList<ChartPoint> TfrmFenxi::series(int number) const
{
    switch (number) {
    case 1: return chart(0)->points(0);
    case 2: return chart(0)->points(1);
    case 3: return chart(1)->points();
    case 4: return chart(2)->points();
    case 5: return chart(3)->points();
    default: return {};
    }
}

// After a database error the labels are still written, from a default ArchiveTotals, and that is
// also returned. Both label pointers are used unchecked, so the caller must have created them.
ArchiveTotals showArchiveTotals(Db &db, QLabel *total, QLabel *average)
{
    ArchiveTotals totals;
    try {
        totals = archiveTotals(db);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取人事档案的人数失败。"_s);
    }
    total->setText(u"员工总人数：%1"_s.arg(totals.total));
    average->setText(u"总平均年龄："_s + totals.average);
    return totals;
}
