/*
 * Builds the statements that read the history log and carries out its deletions. The viewer and
 * its query dialog get text and bound values from here and open them in their own record set. That
 * set must first go through prepareHistorySet(), which names the table and the key the deletions
 * rely on.
 */
#include "historylog.h"

#include "frame/records/recordactions.h"
#include "platform/db/db.h"
#include "platform/text/datetext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// [sid] has to be among the columns, because it is the key field of the record set.
const QString kColumns = u"select 操作员,所属部门,操作内容,结果,时间,[sid] from [历史记录]"_s;

bool isAny(const QString &choice)
{
    return choice.isEmpty() || choice == historyAnyChoice();
}

QStringList distinctValues(Db &db, const QString &column)
{
    // A column name cannot be a bound value, so it is put into the text; the callers pass fixed
    // names only.
    const Rows rows = db.query(u"select distinct [%1] from [历史记录]"_s.arg(column), {},
                               u"read the %1 values of the history log"_s.arg(column));
    QStringList values;
    for (const QVariantList &row : rows.data) {
        const QString value = row.value(0).toString();
        if (!value.isEmpty())
            values.append(value);
    }
    // The same order on both engines, whatever the server's collation.
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

HistoryStatement historyListAll()
{
    return {kColumns + u" order by [时间] desc,[sid] desc"_s, {}};
}

HistoryStatement historyQuery(const HistoryFilter &filter)
{
    // The time range always follows, so each optional condition can end in "and". For operator
    // "admin" and department 全部 the text reads "where [操作员]=? and [时间]>=? and [时间]<=?", with three
    // values.
    HistoryStatement s{kColumns + u" where "_s, {}};
    if (!isAny(filter.operatorName)) {
        s.sql += u"[操作员]=? and "_s;
        s.binds.append(filter.operatorName);
    }
    if (!isAny(filter.department)) {
        s.sql += u"[所属部门]=? and "_s;
        s.binds.append(filter.department);
    }
    s.sql += u"[时间]>=? and [时间]<=? order by [sid]"_s;
    // Values are bound by position: operator, department, begin, end, in the order of the '?'
    // marks.
    s.binds << DateText::stamp(filter.begin) << DateText::stamp(filter.end);
    return s;
}

QDateTime pickedMoment(const QDate &date, const QTime &time)
{
    // Drops the milliseconds: 10:15:30.250 becomes 10:15:30.000.
    return QDateTime(date, QTime(time.hour(), time.minute(), time.second()));
}

QStringList historyOperators(Db &db)
{
    return distinctValues(db, u"操作员"_s);
}

QStringList historyDepartments(Db &db)
{
    return distinctValues(db, u"所属部门"_s);
}

void prepareHistorySet(RecordSet &list)
{
    list.setTable(u"历史记录"_s);
    list.setKeyFields({u"sid"_s});
}

void deleteCurrentHistory(RecordSet &list)
{
    RecordActions::deleteCurrent(list);
}

void deleteHistoryLines(RecordSet &list, const QList<RecordSet::Bookmark> &marks, const std::function<void(int)> &progress)
{
    RecordActions::allOrNothing(list, [&] {
        for (int i = 0; i < marks.size(); ++i) {
            if (progress)
                progress(i);
            // A mark whose line cannot be reached is skipped and does not undo the others.
            if (list.gotoBookmark(marks.at(i)))
                list.deleteCurrent();
        }
    });
}

QString historyReportTitle()
{
    return u"历史操作记录"_s;
}
