/*
 * Counts the rows of [员工离职] per value of one chosen archive field, limited to a date range.
 * leaverStatMember() describes the window to the base FieldStatForm, and the overrides supply what
 * depends on the database or the date boxes. simpleItems() lists the selectable titles and fills
 * m_columns on the way; columnOf() later turns a title back into its column, from that map first
 * and by a query otherwise.
 */
#include "leavers.h"

#include "statcontrols.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/dberror.h"
#include "platform/text/clock.h"
#include "platform/ui/datebox.h"
#include "platform/ui/korvanapplication.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

// `simple`, the fixed item list, stays empty here because simpleItems() reads the items from the
// database. `measure` and `report` keep their empty defaults too: no sum is taken and the grid
// print is used.
FieldStatMember leaverStatMember()
{
    return FieldStatMember{.window = u"TfrmfenxiLizhi"_s,
                           .caption = u"离职人员分析"_s,
                           .table = u"员工离职"_s,
                           .countField = u"人数"_s,
                           .titles = {u"人数"_s},
                           .firstTitle = u"离职分析"_s,
                           .simpleRoot = u"离职分析"_s,
                           .printHeader = u"离职人员分析"_s,
                           .rangeColumn = u"离职时间"_s};
}

TfrmfenxiLizhi::TfrmfenxiLizhi(ShellContext &ctx, QWidget *parent)
    : FieldStatForm(ctx, leaverStatMember(), parent)
{
    // The leaver analysis prints its grid and no chart from the banner.
    if (auto *charts = bannerWidget()->findChild<QToolButton *>(u"SpeedButton2"_s))
        charts->hide();
    m_from = dateBox(bannerWidget(), "DateTimePicker1");
    m_to = dateBox(bannerWidget(), "DateTimePicker2");
    // Insertion starts at 1, so the item at index 0 of the banner stays first. The increment keeps
    // the reading order: label 1, start box 2, label 3, end box 4.
    int at = 1;
    for (QWidget *w : {static_cast<QWidget *>(new QLabel(u"离职时间段从"_s, bannerWidget())), static_cast<QWidget *>(m_from),
                       static_cast<QWidget *>(new QLabel(u"到"_s, bannerWidget())), static_cast<QWidget *>(m_to)})
        banner()->insertWidget(at++, w);
}

void TfrmfenxiLizhi::FormShow()
{
    // One reading of the clock serves both boxes, so they cannot fall in different months. On the
    // 17th the range runs from the 1st to the 17th. The boxes are set before the base handler
    // runs, so a call of range() from there finds them filled.
    const QDate today = Clock::today();
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
    FieldStatForm::FormShow();
}

QStringList TfrmfenxiLizhi::simpleItems()
{
    static const QStringList excluded = {u"编号"_s, u"姓名"_s, u"性别"_s, u"曾用名"_s, u"英文名"_s, u"身份证号"_s};
    QStringList items;
    // Emptied before the query, so a repeated call drops old titles, and after a failed read both
    // the map and the returned list are empty.
    m_columns.clear();
    try {
        const Rows rows = m_ctx.dm.db().query(u"select [标题名],[列名],[查询依据] from [人事档案界面] order by [编号]"_s, {},
                                              u"read the archive's query fields"_s);
        for (const QVariantList &r : rows.data) {
            const QString title = r.at(0).toString();
            const QString column = r.at(1).toString();
            // The exclusion looks at the column name, not at the title shown. A title that occurs
            // twice keeps its first row in 编号 order, since m_columns can hold one column per
            // title.
            if (!r.at(2).toBool() || excluded.contains(column) || m_columns.contains(title))
                continue;
            items << title;
            m_columns.insert(title, column);
        }
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取统计项目失败，列表是空的。"_s);
    }
    return items;
}

QString TfrmfenxiLizhi::columnOf(const QString &item)
{
    if (const auto found = m_columns.constFind(item); found != m_columns.cend())
        return *found;
    // Reached for titles that simpleItems() left out or never loaded. 查询依据 is not tested here, so
    // a title that is no query field is resolved as well. Ordering by 编号 and taking the first row
    // settles repeated titles the same way as the map does.
    const Rows rows = m_ctx.dm.db().query(u"select [列名] from [人事档案界面] where [标题名]=? order by [编号]"_s, {item},
                                          u"read the statistics item"_s);
    // An item that is no title of [人事档案界面] names its column itself.
    return rows.isEmpty() ? item : rows.data.first().at(0).toString();
}

std::optional<std::pair<QDate, QDate>> TfrmfenxiLizhi::range()
{
    return requireDateRange(m_from, u"开始日期"_s, m_to, u"结束日期"_s);
}
