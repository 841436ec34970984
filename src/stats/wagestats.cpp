#include "wagestats.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

using S = QString;

const QStringList &sharedPages()
{
    static const QStringList pages = {S("员工编号"), S("员工姓名"), S("所属部门"), S("所属月份")};
    return pages;
}

StatAggregate sumOf(const QString &column)
{
    return StatAggregate{column, column, StatAggregate::Kind::Sum};
}

} // namespace

WageEntrySource wageEntrySource(const QString &table)
{
    if (table == S("提成工资档案"))
        return {{S("提成编号"), S("提成类型")}, {sumOf(S("业务量")), sumOf(S("提成金额"))}};
    const QList<StatAggregate> amounts = {sumOf(S("数量")), sumOf(S("金额"))};
    if (table == S("计件工资档案"))
        return {{S("产品编号"), S("计件产品"), S("工序编号"), S("计件工序")}, amounts};
    if (table == S("计时工资档案"))
        return {{S("计时编号"), S("计时工序")}, amounts};
    return {{}, amounts};
}

QList<GroupStatPage> wageEntryPages(const QString &table)
{
    QList<GroupStatPage> pages;
    for (const QString &column : sharedPages() + wageEntrySource(table).ownColumns)
        pages.append({column, {column}, false});
    pages.append({S("自定义组合统计"), {}, false});
    return pages;
}

QStringList wageEntryPickerFields(const QString &table)
{
    return wageEntrySource(table).ownColumns + salaryGroupingColumns();
}

GroupStatMember TfrmfenxiGzElse::describe(TfrmfenxiGzElse *self)
{
    GroupStatMember m;
    m.frame.caption = S("计件工资汇总统计");
    m.frame.printHeader = m.frame.caption;
    m.frame.runButton = true;
    m.source = S("计件工资档案");
    m.titleSort = false;
    m.print = GroupStatMember::Print::ReportGrid;
    // Every grouping column any of the tables has stays without a sum.
    QStringList grouping = salaryGroupingColumns();
    for (const char *table : {"计件工资档案", "计时工资档案", "提成工资档案"})
        grouping += wageEntrySource(S::fromUtf8(table)).ownColumns;
    m.grid = {.groupingColumns = grouping, .plainColumns = {S("业务量"), S("数量")}, .moneyFormat = true, .extraWidth = 15};
    m.prepare = [self] {
        return std::optional<GroupStatMember::Part>(
            GroupStatMember::Part{{}, {}, wageEntrySource(self->m_table->text()).items});
    };
    m.title = [self](const QString &from, const QString &to) {
        return from + S("至") + to + S(" ") + self->m_table->text() + S(" 统计");
    };
    m.onShow = [self] {
        const QString table = self->m_table->text();
        self->setPages(table, wageEntryPages(table), wageEntryPickerFields(table));
    };
    return m;
}

TfrmfenxiGzElse::TfrmfenxiGzElse(ShellContext &ctx, QWidget *parent)
    : GroupStatForm(ctx, describe(this), parent)
    , m_table(new QLabel(S("计件工资"), this))
{
    setObjectName(S("frmfenxiGzElse"));
    m_table->setObjectName(S("Label2"));
    auto *caption = new QLabel(S("统计汇总："), this);
    caption->setObjectName(S("Label1"));
    QFont bold = m_table->font();
    bold.setBold(true);
    m_table->setFont(bold);
    m_table->setStyleSheet(S("color: red"));
    controlRow()->insertWidget(0, caption);
    controlRow()->insertWidget(1, m_table);
}
