#include "fieldstatform.h"

#include "crosstabform.h"
#include "crosstabpicker.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/dberror.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"

#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;
using Kind = StatChart::Kind;

const QString kAdvanced = S("高级统计分析");
const QString kCustom = S("用户自定义高级分类统计");

StatFormConfig configOf(const FieldStatMember &m)
{
    StatFormConfig c;
    c.caption = m.caption;
    c.printHeader = m.printHeader.isEmpty() ? m.caption : m.printHeader;
    c.tree = true;
    c.charts = {
        {S("柱形图统计"), S("Chart2"), Kind::Bar, S("柱形图统计数量"), S("打印圆柱形")},
        {S("圆饼图统计"), S("Chart3"), Kind::Pie, S("圆饼图统计数量"), S("打印圆饼图")},
        {S("线形图统计"), S("Chart4"), Kind::Line, S("线形图统计数量"), S("打印线形图")},
    };
    return c;
}

} // namespace

FieldStatForm::FieldStatForm(ShellContext &ctx, FieldStatMember member, QWidget *parent)
    : StatForm(ctx, configOf(member), parent)
    , m_member(std::move(member))
{
    setObjectName(S("frm") + m_member.window.mid(4));
    if (!m_member.report.isEmpty()) {
        // 打印报表 prints the member's template, fitted to the last grouping.
        auto *print = bannerWidget()->findChild<QToolButton *>(S("SpeedButton10"));
        disconnect(print, &QToolButton::clicked, this, &StatForm::printGrid);
        connect(print, &QToolButton::clicked, this, [this] { printReport(m_member.report); });
    }
    setColumns(m_member.firstTitle, m_member.firstTitle);
    tree()->setMaximumWidth(200);
    tree()->setCursor(Qt::PointingHandCursor);
    connect(tree(), &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeView1Click(item); });
    setWindowState(Qt::WindowMaximized);
}

FieldStatForm::~FieldStatForm() = default;

void FieldStatForm::setColumns(const QString &field, const QString &title)
{
    QList<GridColumn> columns = {
        GridColumn{.field = field, .title = title, .width = 300, .footer = GridColumn::Footer::Text, .footerText = S("合计")},
        GridColumn{.field = m_member.countField, .title = m_member.titles.value(0, m_member.countField), .width = 70,
                   .footer = GridColumn::Footer::Sum, .textColor = Qt::blue, .bold = true},
    };
    if (!m_member.measure.isEmpty())
        columns << GridColumn{.field = m_member.measure, .title = m_member.titles.value(1, m_member.measure), .width = 100,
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
    for (int i = 0; i < 3; ++i)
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
    return item;
}

void FieldStatForm::buildTree()
{
    QTreeWidget *t = tree();
    t->clear();
    const auto root = [t](const QString &text, const QStringList &children) {
        auto *node = new QTreeWidgetItem(t, {text});
        for (const QString &c : children)
            new QTreeWidgetItem(node, {c});
    };
    root(m_member.simpleRoot, simpleItems());
    if (!m_member.crossItems.isEmpty())
        root(kAdvanced, m_member.crossItems);
    if (!m_member.pickerColumns.isEmpty())
        root(kCustom, {kCustom});
    t->expandAll();
}

void FieldStatForm::TreeView1Click(QTreeWidgetItem *item)
{
    if (!item || !item->parent())
        return;
    const QString parent = item->parent()->text(0);
    if (parent == m_member.simpleRoot)
        getData(item->text(0));
    else if (parent == kAdvanced)
        openCrossTab(item->text(0));
    else if (parent == kCustom && item->text(0) == kCustom)
        openPicker();
}

void FieldStatForm::getData(const QString &item)
{
    Db &db = m_ctx.dm.db();
    FieldStatStatement statement;
    FieldStatResult result;
    try {
        const auto [from, to] = range();
        statement = fieldStatStatement(FieldStatQuery{.table = m_member.table,
                                                      .field = columnOf(item),
                                                      .countField = m_member.countField,
                                                      .measure = m_member.measure,
                                                      .rangeColumn = m_member.rangeColumn,
                                                      .from = from,
                                                      .to = to},
                                       db.dialect());
        result = runFieldStat(db, statement);
        recordSet().close();
        recordSet().open(statement.sql, statement.binds);
    } catch (const DbError &e) {
        KorvanApplication::showError(e.message());
        return;
    }
    m_result = std::move(result);
    setColumns(statement.groupField, item);
    setStatFooter(true);
    const QList<std::pair<QString, double>> points = fieldStatPoints(m_result);
    for (int i = 0; i < 3; ++i)
        chart(i)->setPoints(points);
}

void FieldStatForm::openCrossTab(const QString &item)
{
    const QStringList parts = item.split(QLatin1Char('|'));
    if (parts.size() != 2)
        return;
    auto *crossTab = m_ctx.windows.as<CrossTabForm>(S("TfrmfenxiGjelse"));
    if (!crossTab)
        return;
    crossTab->tabName = m_member.table;
    crossTab->open(parts.first() == S("按一级部门") ? S("一级部门") : S("展开部门"), parts.at(1), item);
}

void FieldStatForm::openPicker()
{
    auto *picker = m_ctx.windows.as<CrossTabPicker>(S("TfrmfenxiZdyElse"));
    auto *crossTab = m_ctx.windows.as<CrossTabForm>(S("TfrmfenxiGjelse"));
    if (!picker || !crossTab)
        return;
    crossTab->tabName = m_member.table;
    picker->setCategories(m_member.pickerColumns);
    picker->exec();
}

FieldStatForm *newModuleStatForm(ShellContext &ctx, const QString &window)
{
    const FieldStatMember *member = moduleStatMember(window);
    return member ? new FieldStatForm(ctx, *member) : nullptr;
}
