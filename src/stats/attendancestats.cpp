/*
 * Describes the attendance statistics to the general grouping form: which columns group the sheet,
 * which pages there are and which item columns are summed. The items are read from the database
 * when the window is shown, kept in m_items and handed over at each run by the prepare hook, so
 * showing must come before running.
 */
#include "attendancestats.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/ui/korvanapplication.h"

using namespace Qt::StringLiterals;

namespace {

// The grouping columns of an attendance sheet; every other column is summed.
const QStringList &sheetGroupingColumns()
{
    static const QStringList columns = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"所属月份"_s};
    return columns;
}

// The sheet has the item columns 考勤1 .. 考勤60.
constexpr int kItemColumns = 60;

} // namespace

// Turns the item list into sums: number 3 becomes the sum of 考勤3 under the item's name. Two items
// with the same number give two sums of one column.
QList<StatAggregate> attendanceAggregates(Db &db)
{
    const Rows rows = db.query(u"select [序号],[考勤项目] from [考勤项目] order by [序号],[sid]"_s, {},
                               u"read the attendance items"_s);
    QList<StatAggregate> items;
    for (const QVariantList &r : rows.data) {
        // An item without a sheet column has nothing to sum.
        const int number = r.at(0).toInt();
        // A number that is Null, not numeric, 0 or above 60 is skipped, since the statement would
        // otherwise name a column the sheet lacks.
        if (r.at(0).isNull() || number < 1 || number > kItemColumns)
            continue;
        items.append({u"考勤%1"_s.arg(number), r.at(1).toString(), StatAggregate::Kind::Sum});
    }
    return items;
}

GroupStatMember TfrmfenxiKaoqin::describe(TfrmfenxiKaoqin *self)
{
    GroupStatMember m;
    m.frame.caption = u"考勤统计分析"_s;
    m.frame.printHeader = m.frame.caption;
    m.frame.runButton = true;
    m.frame.shadeRows = false;
    m.source = u"考勤管理"_s;
    const QList<std::pair<const char *, const char *>> pages = {
        {"按编号汇总", "员工编号"}, {"按姓名汇总", "员工姓名"}, {"按部门汇总", "所属部门"}, {"按月份汇总", "所属月份"}};
    for (const auto &[page, column] : pages)
        m.pages.append({QString::fromUtf8(page), {QString::fromUtf8(column)}, false});
    // The custom page starts without grouping columns; they come from the picker fields set next.
    m.pages.append({u"自定义汇总"_s, {}, false});
    m.pickerFields = sheetGroupingColumns();
    m.grid = {.groupingColumns = sheetGroupingColumns(), .plainColumns = {}, .moneyFormat = false, .extraWidth = 15};
    m.titleSort = false;
    m.maximised = false;
    m.print = GroupStatMember::Print::ReportGrid;
    m.printWithoutResult = true;
    // Reads m_items when a run starts, not when the form is described, because the list is still
    // to be filled then.
    m.prepare = [self] { return std::optional<GroupStatMember::Part>(GroupStatMember::Part{{}, {}, self->m_items}); };
    m.title = [](const QString &from, const QString &to) { return from + u"至"_s + to + u" 考勤汇总"_s; };
    m.onShow = [self] {
        // Cleared before reading, so a failed read leaves no items of an earlier opening behind.
        self->m_items.clear();
        try {
            self->m_items = attendanceAggregates(self->m_ctx.dm.db());
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, u"读取【考勤项目】失败，列表是空的。"_s);
        }
    };
    return m;
}

// describe gets this before the base and m_items are constructed, so it may store the pointer in
// its hooks but must not use it at once.
TfrmfenxiKaoqin::TfrmfenxiKaoqin(ShellContext &ctx, QWidget *parent)
    : GroupStatForm(ctx, describe(this), parent)
{
    setObjectName(u"frmfenxiKaoqin"_s);
}
