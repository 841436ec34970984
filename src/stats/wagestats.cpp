/*
 * Describes to the shared statistics form how each wage-entry table is grouped and summed.
 * wageEntrySource picks the table's own columns and sums by exact name, and the pages and the
 * picker's fields are derived from it. The form reads the table name from its label when it is
 * shown, run or titled, so the label must hold the right name by then.
 */
#include "wagestats.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

const QStringList &sharedPages()
{
    static const QStringList pages = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"所属月份"_s};
    return pages;
}

StatAggregate sumOf(const QString &column)
{
    return StatAggregate{column, column, StatAggregate::Kind::Sum};
}

} // namespace

WageEntrySource wageEntrySource(const QString &table)
{
    if (table == u"提成工资档案"_s)
        return {{u"提成编号"_s, u"提成类型"_s}, {sumOf(u"业务量"_s), sumOf(u"提成金额"_s)}};
    const QList<StatAggregate> amounts = {sumOf(u"数量"_s), sumOf(u"金额"_s)};
    if (table == u"计件工资档案"_s)
        return {{u"产品编号"_s, u"计件产品"_s, u"工序编号"_s, u"计件工序"_s}, amounts};
    if (table == u"计时工资档案"_s)
        return {{u"计时编号"_s, u"计时工序"_s}, amounts};
    // Any other name lands here too: no own columns, and sums of 数量 and 金额.
    return {{}, amounts};
}

QList<GroupStatPage> wageEntryPages(const QString &table)
{
    QList<GroupStatPage> pages;
    // For 计时工资档案 this gives the four shared pages, 计时编号 and 计时工序, then the custom page: seven in
    // all.
    for (const QString &column : sharedPages() + wageEntrySource(table).ownColumns)
        pages.append({column, {column}, false});
    pages.append({u"自定义组合统计"_s, {}, false});
    return pages;
}

QStringList wageEntryPickerFields(const QString &table)
{
    return wageEntrySource(table).ownColumns + salaryGroupingColumns();
}

// Runs before the base class and m_table are constructed, so self may only be captured here; the
// lambdas dereference it later.
GroupStatMember TfrmfenxiGzElse::describe(TfrmfenxiGzElse *self)
{
    GroupStatMember m;
    m.frame.caption = u"计件工资汇总统计"_s;
    m.frame.printHeader = m.frame.caption;
    m.frame.runButton = true;
    m.source = u"计件工资档案"_s;
    m.titleSort = false;
    m.print = GroupStatMember::Print::ReportGrid;
    // Every grouping column any of the tables has stays without a sum.
    QStringList grouping = salaryGroupingColumns();
    // The grid is described once while the table changes per showing, hence the columns of all
    // three.
    for (const char *table : {"计件工资档案", "计时工资档案", "提成工资档案"})
        grouping += wageEntrySource(QString::fromUtf8(table)).ownColumns;
    m.grid = {.groupingColumns = grouping, .plainColumns = {u"业务量"_s, u"数量"_s}, .moneyFormat = true, .extraWidth = 15};
    m.prepare = [self] {
        return std::optional<GroupStatMember::Part>(
            GroupStatMember::Part{{}, {}, wageEntrySource(self->m_table->text()).items});
    };
    m.title = [self](const QString &from, const QString &to) {
        return from + u"至"_s + to + u" "_s + self->m_table->text() + u" 统计"_s;
    };
    m.onShow = [self] {
        const QString table = self->m_table->text();
        self->setPages(table, wageEntryPages(table), wageEntryPickerFields(table));
    };
    return m;
}

TfrmfenxiGzElse::TfrmfenxiGzElse(ShellContext &ctx, QWidget *parent)
    : GroupStatForm(ctx, describe(this), parent)
    , m_table(new QLabel(u"计件工资"_s, this))
{
    setObjectName(u"frmfenxiGzElse"_s);
    m_table->setObjectName(u"Label2"_s);
    auto *caption = new QLabel(u"统计汇总："_s, this);
    caption->setObjectName(u"Label1"_s);
    QFont bold = m_table->font();
    bold.setBold(true);
    m_table->setFont(bold);
    m_table->setStyleSheet(u"color: red"_s);
    // Positions 0 and 1 put the caption and the table name ahead of whatever the row already
    // holds.
    controlRow()->insertWidget(0, caption);
    controlRow()->insertWidget(1, m_table);
}
