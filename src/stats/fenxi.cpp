#include "fenxi.h"

#include "deprows.h"
#include "crosstabform.h"

#include "frame/dm.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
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

namespace {

using S = QString;
using Kind = StatChart::Kind;

const QString kSimple = S("简单分类统计分析");

StatFormConfig fenxiConfig()
{
    StatFormConfig c;
    c.caption = S("人事统计分析");
    c.printHeader = S("人事分析");
    c.tree = true;
    c.charts = {
        {S("柱形图统计（男女）"), S("Chart1"), Kind::TwoBar, S("柱形图（男、女）统计人数"), S("打印圆柱形（男女）")},
        {S("柱形图统计"), S("Chart2"), Kind::Bar, S("柱形图统计人数"), S("打印圆柱形")},
        {S("圆饼图统计"), S("Chart3"), Kind::Pie, S("圆饼图统计人数"), S("打印圆饼图")},
        {S("线形图统计"), S("Chart4"), Kind::Line, S("线形图统计人数"), S("打印线形图")},
    };
    return c;
}

// The groups of the tree after the simple items, with their items.
const QList<std::pair<QString, QStringList>> &crossTabGroups()
{
    static const QList<std::pair<QString, QStringList>> groups = [] {
        QStringList advanced;
        for (const char *rows : {"按一级部门", "按展开部门"})
            for (const char *col : {"学历统计", "职务统计", "职称统计", "工种统计", "等级统计"})
                advanced << S::fromUtf8(rows) + QLatin1Char('|') + S::fromUtf8(col);
        const auto pair = [](const char *what) {
            return QStringList{S("按一级部门|") + S::fromUtf8(what), S("按展开部门|") + S::fromUtf8(what)};
        };
        return QList<std::pair<QString, QStringList>>{
            {S("高级分类统计分析"), advanced},
            {S("年龄结构统计分析"), pair("年龄结构")},
            {S("工龄结构统计分析"), pair("工龄结构")},
            {S("本单位工龄结构统计分析"), pair("本单位工龄结构")},
            {S("用户自定义高级分类统计"), {S("用户自定义高级分类统计")}},
        };
    }();
    return groups;
}

// A cross-tab item of the tree ("按展开部门|年龄结构") opens the archive
// cross-tab under the item's caption; 用户自定义高级分类统计 opens its picker.
void openCrossTab(ShellContext &ctx, const QString &item)
{
    if (item == S("用户自定义高级分类统计")) {
        if (auto *picker = ctx.windows.as<QDialog>(S("TfrmFenxiZdy")))
            picker->exec();
        return;
    }
    static const QHash<QString, QString> columns = {
        {S("学历统计"), S("第一学历")}, {S("职务统计"), S("职务")},   {S("职称统计"), S("职称")},
        {S("工种统计"), S("工种")},     {S("等级统计"), S("等级")},   {S("年龄结构"), S("年龄")},
        {S("工龄结构"), S("总工龄")},   {S("本单位工龄结构"), S("本单位工龄")}};
    const QStringList parts = item.split(QLatin1Char('|'));
    const QString column = columns.value(parts.value(1));
    if (column.isEmpty())
        return;
    const QString row = parts.first() == S("按一级部门") ? kFirstLevelView : kExpandedView;
    if (auto *form = ctx.windows.as<CrossTabForm>(S("TfrmFenxiGj")))
        form->open(row, column, item);
}

} // namespace

TfrmFenxi::TfrmFenxi(ShellContext &ctx, QWidget *parent)
    : StatForm(ctx, fenxiConfig(), parent)
{
    setObjectName(S("frmFenxi"));
    chart(0)->setToolTip(S("【红】表示【男】，【绿】表示【女】"));

    // 年龄结构, 升序排列 and 降序排列 before 打印图形.
    auto *ages = new QMenu(this);
    ages->setObjectName(S("PopupMenu4"));
    for (const auto &[text, window] : {std::pair{"设置【年龄结构】", "TfrmSetAge"}, std::pair{"设置【工龄结构】", "TfrmSetGl"},
                                       std::pair{"设置【本单位工龄结构】", "TfrmSetBgl"}}) {
        connect(ages->addAction(S::fromUtf8(text)), &QAction::triggered, this, [this, name = S::fromLatin1(window)] {
            if (auto *editor = m_ctx.windows.as<QDialog>(name))
                editor->exec();
        });
    }
    m_ascending = sortMenu(S("PopupMenu2"), S("升序"), S("asc"));
    m_descending = sortMenu(S("PopupMenu3"), S("降序"), S("desc"));
    const int at = banner()->indexOf(bannerWidget()->findChild<QToolButton *>(S("SpeedButton2")));
    const auto menuButton = [&](const QString &name, const QString &caption, QMenu *menu, int index) {
        QToolButton *b = addButton(name, caption);
        banner()->removeWidget(b);
        banner()->insertWidget(index, b);
        connect(b, &QToolButton::clicked, this, [b, menu] { popupUnder(b, menu); });
    };
    menuButton(S("SpeedButton3"), S("年龄结构"), ages, at);
    menuButton(S("SpeedButton11"), S("升序排列"), m_ascending, at + 1);
    menuButton(S("SpeedButton1"), S("降序排列"), m_descending, at + 2);

    const auto column = [](const char *field, const char *title, bool sum = false) {
        return GridColumn{.field = S::fromUtf8(field), .title = S::fromUtf8(title), .width = 60,
                          .footer = sum ? GridColumn::Footer::Sum : GridColumn::Footer::None};
    };
    QList<GridColumn> columns = {
        GridColumn{.field = S("项目名称"), .title = S("项目名称"), .width = 160, .footer = GridColumn::Footer::Text,
                   .footerText = S("合计")},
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
    columns[3].textColor = Qt::blue;
    columns[3].bold = true;
    columns[9].width = 120;
    grid()->setColumns(columns);

    auto *labels = new QHBoxLayout;
    m_count = new QLabel(S("当前记录数：0"), this);
    m_count->setObjectName(S("Label1"));
    m_total = new QLabel(this);
    m_total->setObjectName(S("Label2"));
    m_average = new QLabel(this);
    m_average->setObjectName(S("Label3"));
    for (QLabel *l : {m_count, m_total, m_average})
        labels->addWidget(l);
    labels->addStretch();
    gridColumn()->addLayout(labels);

    connect(tree(), &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { showStat(item); });
    setWindowState(Qt::WindowMaximized);
}

TfrmFenxi::~TfrmFenxi() = default;

QMenu *TfrmFenxi::sortMenu(const QString &name, const QString &suffix, const QString &direction)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(name);
    const QList<std::pair<QString, QString>> items = {
        {S("项目名称"), S("项目名称")}, {S("男"), S("男")}, {S("女"), S("女")}, {S("合计人数"), S("总人数")}, {S("平均年龄"), S("平均年龄")}};
    for (const auto &[caption, field] : items) {
        QAction *a = menu->addAction(S("按【%1】%2").arg(caption, suffix));
        connect(a, &QAction::triggered, this, [this, field = field, direction] { dataSort(field, direction); });
    }
    return menu;
}

void TfrmFenxi::showEvent(QShowEvent *event)
{
    StatForm::showEvent(event);
    FormShow();
}

void TfrmFenxi::FormShow()
{
    m_totals = showArchiveTotals(m_ctx.dm.db(), m_total, m_average);
    m_count->setText(S("当前记录数：0"));
    for (int i = 0; i < 4; ++i)
        chart(i)->clear();
    chartPages()->setCurrentIndex(0);
    buildTree();
}

void TfrmFenxi::buildTree()
{
    QTreeWidget *t = tree();
    t->clear();
    auto *simple = new QTreeWidgetItem(t, {kSimple});
    QStringList items{kFirstLevelView, kExpandedView};
    try {
        const QStringList excluded = {S("所属部门"), S("编号"), S("姓名"), S("性别"), S("曾用名"), S("英文名"), S("身份证号")};
        const Rows rows = m_ctx.dm.db().query(S("select [标题名],[列名],[查询依据] from [人事档案界面] order by [编号]"), {},
                                              S("read the archive's fields"));
        for (const QVariantList &r : rows.data)
            if (r.at(2).toBool() && !excluded.contains(r.at(1).toString()))
                items << r.at(0).toString();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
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

void TfrmFenxi::showStat(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (m_totals.total == 0) {
        prompt().message(S("员工总人数为０，不能进行统计，请先添加员工！"), S("提示"), Prompt::Icon::Exclamation);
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

void TfrmFenxi::getData(const QString &item)
{
    Db &db = m_ctx.dm.db();
    const QString opr = m_ctx.dm.op.oprName;
    std::optional<WaitWindow> wait(std::in_place, this);
    wait->setMaximum(100);
    wait->setPosition(0);
    try {
        const FieldItem field = FieldItem::lookup(db, item);
        QList<FieldStatRow> rows;
        if (field.kind == FieldItem::Kind::Field)
            rows = fieldStatRows(db, field, m_totals.total);
        else
            rows = departmentStatRows(db, getDep(db, opr, field.kind == FieldItem::Kind::Expanded), m_totals.total);
        wait->setPosition(50);
        QList<QVariantList> values;
        for (const FieldStatRow &r : rows)
            values.append(statValues(r));
        statTable().replace(db, opr, values);
        recordSet().close();
        recordSet().open(statTable().selectSql(S("[sid]")), {opr});
    } catch (const DbError &e) {
        wait.reset();
        KorvanApplication::showFailure(e);
        return;
    }
    wait->setPosition(80);
    m_count->setText(S("当前记录数：%1").arg(recordSet().recordCount()));
    grid()->setColumnTitle(1, item);
    setStatFooter(item != kExpandedView);
    m_ascending->actions().first()->setText(S("按【%1】升序").arg(item));
    m_descending->actions().first()->setText(S("按【%1】降序").arg(item));
    chartPages()->setCurrentIndex(0);
    drawCharts();
    wait->setPosition(100);
}

void TfrmFenxi::dataSort(const QString &field, const QString &direction)
{
    try {
        recordSet().close();
        recordSet().open(statTable().selectSql(S("[%1] %2,[sid]").arg(field, direction)), {m_ctx.dm.op.oprName});
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    drawCharts();
}

void TfrmFenxi::drawCharts()
{
    QList<std::pair<QString, double>> male, female, total;
    RecordSet &rs = recordSet();
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString label = rs.valueAt(r, S("项目名称")).toString();
        male.append({label, rs.valueAt(r, S("男")).toDouble()});
        female.append({label, rs.valueAt(r, S("女")).toDouble()});
        total.append({label, rs.valueAt(r, S("总人数")).toDouble()});
    }
    chart(0)->setPoints(male, 0);
    chart(0)->setPoints(female, 1);
    for (int i = 1; i < 4; ++i)
        chart(i)->setPoints(total);
}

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

ArchiveTotals showArchiveTotals(Db &db, QLabel *total, QLabel *average)
{
    ArchiveTotals totals;
    try {
        totals = archiveTotals(db);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    total->setText(S("员工总人数：%1").arg(totals.total));
    average->setText(S("总平均年龄：") + totals.average);
    return totals;
}
