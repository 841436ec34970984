/*
 * Turns a reference date into counts and lists of reminders. One static table describes each basic
 * item, and its count and its detail list are both built from that entry, so they share condition
 * and bound values. The attendance and reward pages take their items from the database instead and
 * count them one query at a time, reporting progress. Lead days are read beforehand and passed in;
 * they matter only to the basic page. The finished rows are then stored per operator in [提醒], old
 * rows replaced by new ones inside one transaction.
 */
#include "reminders.h"

#include "tixing.h"

#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace Reminders {

namespace {

const QString kPeople = u"人"_s;
const QString kEntries = u"条"_s;

// How a row compares its date column with the reference date D.
enum class Match {
    DueBy,    // on or before D + the lead days (an upper bound only)
    Birthday, // the calendar day D + the lead days, of any year
    OnDay,    // on D
    InMonth,  // in D's month of D's year
};

// One basic item. The number of '?' in the condition has to equal the number of values bindsOf()
// returns for the match: one for DueBy and OnDay, two for Birthday and InMonth.
struct BasicRow {
    QString item;
    QString table;
    // The condition with its '?' placeholders, bound by `match`.
    QString condition;
    Match match;
    // The [系统信息] column of the lead days; empty for the 今日 and 本月 rows.
    QString leadColumn;
    QString unit;
};

QString onDay(const QString &column)
{
    return u"[%1]=?"_s.arg(column);
}

// The month as a range of dates, which no per-row function has to take apart.
QString inMonth(const QString &column)
{
    // Half-open range: the first of the month is in, the first of the next month is out, so a time
    // of day on the last day still counts. arg() replaces both %1 with the one column name.
    return u"[%1]>=? and [%1]<?"_s.arg(column);
}

// The order here is the order of basicItems() and basicRows(). The list is built on the first call
// and lives until the program ends, so pointers and references into it stay valid.
const QList<BasicRow> &basicTable()
{
    static const QString contracts = u"合同管理"_s;
    static const QString archive = u"人事档案"_s;
    static const QString leavers = u"员工离职"_s;
    static const QString rehired = u"员工复职"_s;
    static const QString renewals = u"合同续签"_s;
    static const QString confirmed = u"员工转正"_s;
    // Goes in front of a date condition, hence the trailing " and ". It brings no '?' of its own,
    // so the row's bound values stay those of its match.
    static const QString probation = u"[是否转正]='否' and "_s;
    static const QString regular = u"[是否转正]='是' and "_s;
    // The lead column often differs from the item name: 试用合同到期 reads 合同试用到期. It has to be spelled
    // as in ReminderDaysColumns, because LeadDays::of() answers 0 for a column it does not hold
    // and reports no error.
    static const QList<BasicRow> rows = {
        {u"试用合同到期"_s, contracts,
         u"[有无期限]='有期限' and [合同状态]='试用' and [试用到期时间]<=?"_s, Match::DueBy,
         u"合同试用到期"_s, kPeople},
        {u"正式合同到期"_s, contracts,
         u"[有无期限]='有期限' and [合同状态]='生效' and [到期时间]<=?"_s, Match::DueBy,
         u"合同到期"_s, kPeople},
        {u"员工生日提醒"_s, archive, u"month([出生日期])=? and day([出生日期])=?"_s,
         Match::Birthday, u"生日提醒"_s, kPeople},
        {u"证照到期提醒"_s, u"证照管理"_s,
         u"[有无期限]='有期限' and [到期日期]<=?"_s, Match::DueBy, u"证照到期"_s, kPeople},
        {u"保险到期提醒"_s, u"保险管理"_s, u"[失效时间]<=?"_s, Match::DueBy,
         u"保险到期"_s, kPeople},
        {u"培训计划提醒"_s, u"培训计划"_s, u"[起始时间]<=?"_s, Match::DueBy,
         u"培训计划"_s, kEntries},
        {u"招聘计划提醒"_s, u"招聘计划"_s,
         u"([计划状态]='等待审批' or [计划状态]='审批通过') and [开始日期]<=?"_s, Match::DueBy,
         u"招聘计划提醒"_s, kEntries},
        {u"职称申报提醒"_s, u"职称评定"_s, u"[下次申报时间]<=?"_s, Match::DueBy,
         u"职称申报提醒"_s, kEntries},
        {u"今日新进人员"_s, archive, onDay(u"调入时间"_s), Match::OnDay, {}, kPeople},
        {u"今日离职人员"_s, leavers, onDay(u"离职时间"_s), Match::OnDay, {}, kPeople},
        {u"今日复职人员"_s, rehired, onDay(u"复职时间"_s), Match::OnDay, {}, kPeople},
        {u"今日新签合同"_s, contracts, onDay(u"签约时间"_s), Match::OnDay, {}, kPeople},
        {u"今日新签试用合同"_s, contracts, probation + onDay(u"签约时间"_s), Match::OnDay, {},
         kPeople},
        {u"今日新签正式合同"_s, contracts, regular + onDay(u"签约时间"_s), Match::OnDay, {},
         kPeople},
        {u"今日续签合同"_s, renewals, onDay(u"续签时间"_s), Match::OnDay, {}, kPeople},
        {u"今日转正人员"_s, confirmed, onDay(u"转正时间"_s), Match::OnDay, {}, kPeople},
        {u"本月新进人员"_s, archive, inMonth(u"调入时间"_s), Match::InMonth, {}, kPeople},
        {u"本月离职人员"_s, leavers, inMonth(u"离职时间"_s), Match::InMonth, {}, kPeople},
        {u"本月复职人员"_s, rehired, inMonth(u"复职时间"_s), Match::InMonth, {}, kPeople},
        {u"本月新签合同"_s, contracts, inMonth(u"签约时间"_s), Match::InMonth, {}, kPeople},
        {u"本月新签试用合同"_s, contracts, probation + inMonth(u"签约时间"_s), Match::InMonth,
         {}, kPeople},
        {u"本月新签正式合同"_s, contracts, regular + inMonth(u"签约时间"_s), Match::InMonth,
         {}, kPeople},
        {u"本月续签合同"_s, renewals, inMonth(u"续签时间"_s), Match::InMonth, {}, kPeople},
        {u"本月转正人员"_s, confirmed, inMonth(u"转正时间"_s), Match::InMonth, {}, kPeople},
    };
    return rows;
}

// Finds an item by its exact name. The pointer leads into the static table, so the caller must not
// delete it; null means the name is not a basic item.
const BasicRow *basicRow(const QString &item)
{
    for (const BasicRow &row : basicTable()) {
        if (row.item == item)
            return &row;
    }
    return nullptr;
}

// The key of each table the lists are ordered by, so both engines list alike.
QString keyOf(const QString &table)
{
    // A table used in basicTable() needs its key here: value() gives an empty string for an
    // unknown table, and the detail statement would then end in "order by []".
    static const QHash<QString, QString> keys = {
        {u"合同管理"_s, u"编号"_s}, {u"人事档案"_s, u"编号"_s},
        {u"员工离职"_s, u"id"_s},   {u"员工复职"_s, u"sid"_s},
        {u"证照管理"_s, u"编号"_s}, {u"保险管理"_s, u"编号"_s},
        {u"培训计划"_s, u"sid"_s},  {u"招聘计划"_s, u"id"_s},
        {u"职称评定"_s, u"编号"_s}, {u"合同续签"_s, u"sid"_s},
        {u"员工转正"_s, u"id"_s},   {u"考勤信息"_s, u"编号"_s},
        {u"奖惩管理"_s, u"编号"_s},
    };
    return keys.value(table);
}

// Gives the values in the order of the condition's '?'. Count and detail both use it, so a change
// here moves both alike.
QVariantList bindsOf(const BasicRow &row, const QDate &day, const LeadDays &lead)
{
    // Day arithmetic carries over month ends: 2024-01-30 with 3 lead days gives 2024-02-02. Rows
    // without a lead column keep the reference date itself.
    const QDate due = day.addDays(row.leadColumn.isEmpty() ? 0 : lead.of(row.leadColumn));
    switch (row.match) {
    case Match::DueBy:
        return {DateText::date(due)};
    case Match::Birthday:
        // Two numbers, not a date text, because the condition compares month and day separately.
        // With a due date of 2024-02-02 both are 2, and only birthdays on exactly that day match,
        // not those before it.
        return {due.month(), due.day()};
    case Match::OnDay:
        return {DateText::date(day)};
    case Match::InMonth: {
        // For 2024-12-15 the bounds are 2024-12-01 and 2025-01-01; addMonths() handles the change
        // of year.
        const QDate first(day.year(), day.month(), 1);
        return {DateText::date(first), DateText::date(first.addMonths(1))};
    }
    }
    return {};
}

Statement countStatement(const BasicRow &row, const QDate &day, const LeadDays &lead)
{
    // The two-argument arg() fills both markers in one pass, so nothing inside the inserted
    // condition is taken for a marker.
    return {u"select count(*) as [数量] from [%1] where %2"_s.arg(row.table, row.condition),
            bindsOf(row, day, lead)};
}

// A Null or a value that is no whole number counts as 0. A DbError is not caught here and ends the
// whole computation.
int countOf(Db &db, const Statement &count, const QString &purpose)
{
    bool ok = false;
    const int n = db.scalar(count.sql, count.binds, purpose).toInt(&ok);
    return ok ? n : 0;
}

// The items of a list table, in the order given, and the count of each.
QList<Row> perItemRows(Db &db, const QString &itemsSql, const QString &itemColumn, const QString &countSql,
                       const std::function<QVariantList(const QString &item)> &itemBinds, const Progress &progress,
                       const QString &purpose)
{
    // The items are read completely before the first count, so the maximum is known when progress
    // starts. Each item then costs one query, with its values supplied by itemBinds.
    const Rows items = db.query(itemsSql, {}, u"read the items to count"_s);
    const int maximum = static_cast<int>(items.size());
    // Position 0 announces the maximum before any counting, even when there are no items. The
    // callback may be empty, and calling an empty std::function throws, hence the test.
    if (progress)
        progress(0, maximum);
    QList<Row> rows;
    for (int i = 0; i < maximum; ++i) {
        if (progress)
            progress(i + 1, maximum);
        const QString item = items.value(i, itemColumn).toString();
        rows.append({item, countOf(db, {countSql, itemBinds(item)}, purpose), kPeople});
    }
    return rows;
}

const QString kAttendanceItems =
    u"select [考勤项目] from [考勤项目] where [项目类型]='平时录入项目' order by [序号]"_s;
// Takes three values: the item, then the reference date twice. A record from 3 May to 5 May
// therefore counts on the 3rd, the 4th and the 5th.
const QString kAttendanceCondition = u"[考勤项目]=? and [起始日期]<=? and [结束日期]>=?"_s;
const QString kRewardItems = u"select [奖惩项目] from [奖惩项目] order by [sid]"_s;
const QString kRewardCondition = u"[奖惩项目]=? and [奖惩日期]=?"_s;

} // namespace

QString pageCaption(Page page)
{
    switch (page) {
    case Page::Basic:
        return u"基本信息提醒"_s;
    case Page::Attendance:
        return u"考勤项目提醒"_s;
    case Page::Reward:
        return u"奖惩项目提醒"_s;
    }
    return {};
}

LeadDays LeadDays::read(Db &db)
{
    const QStringList texts = readReminderDays(db);
    LeadDays lead;
    // Texts and columns are paired by position, so both have to keep the same order. value()
    // yields an empty text past the end of the list, which becomes 0 days.
    for (qsizetype i = 0; i < ReminderDaysColumns.size(); ++i) {
        bool ok = false;
        // " 7 " gives 7, while "3.5" or an empty text gives 0. A negative number is accepted and
        // moves the due date before the reference date.
        const int days = texts.value(i).trimmed().toInt(&ok);
        lead.set(ReminderDaysColumns.at(i), ok ? days : 0);
    }
    return lead;
}

QStringList basicItems()
{
    QStringList items;
    for (const BasicRow &row : basicTable())
        items.append(row.item);
    return items;
}

std::optional<Statement> basicCount(const QString &item, const QDate &day, const LeadDays &lead)
{
    const BasicRow *row = basicRow(item);
    if (!row)
        return std::nullopt;
    return countStatement(*row, day, lead);
}

std::optional<Statement> basicDetail(const QString &item, const QDate &day, const LeadDays &lead)
{
    const BasicRow *row = basicRow(item);
    if (!row)
        return std::nullopt;
    return Statement{u"select * from [%1] where %2 order by [%3]"_s
                         .arg(row->table, row->condition, keyOf(row->table)),
                     bindsOf(*row, day, lead)};
}

std::optional<Statement> detail(Page page, const QString &item, const QDate &day, const LeadDays &lead)
{
    // An empty item is refused for each page. A name that is not empty is checked only on the
    // basic page; on the other two an unknown name yields a statement that simply finds no
    // records.
    if (item.isEmpty())
        return std::nullopt;
    const QString date = DateText::date(day);
    switch (page) {
    case Page::Basic:
        return basicDetail(item, day, lead);
    case Page::Attendance:
        return Statement{u"select * from [考勤信息] where %1 order by [编号]"_s.arg(kAttendanceCondition),
                         {item, date, date}};
    case Page::Reward:
        return Statement{u"select * from [奖惩管理] where %1 order by [编号]"_s.arg(kRewardCondition),
                         {item, date}};
    }
    return std::nullopt;
}

bool keepsDefaultWidths(const QString &item)
{
    // These names have to match those in basicTable() exactly; an item renamed only there would
    // lose its default widths.
    static const QStringList archiveLists = {
        u"员工生日提醒"_s, u"今日新进人员"_s, u"今日离职人员"_s,
        u"今日复职人员"_s, u"本月新进人员"_s, u"本月离职人员"_s,
        u"本月复职人员"_s,
    };
    return archiveLists.contains(item);
}

QList<Row> basicRows(Db &db, const QDate &day, const LeadDays &lead)
{
    // The 24 counts in one statement: one trip to the server instead of 24.
    QStringList counts;
    // The placeholders are positional, so values are appended in the same loop as the subselects.
    // After the first three rows the list holds four values: one, one, and two for the birthday
    // row.
    QVariantList binds;
    const QList<BasicRow> &table = basicTable();
    for (qsizetype i = 0; i < table.size(); ++i) {
        const BasicRow &row = table.at(i);
        counts << u"(select count(*) from [%1] where %2) as [c%3]"_s.arg(row.table, row.condition, QString::number(i));
        binds << bindsOf(row, day, lead);
    }
    const Rows result = db.query(u"select "_s + counts.join(QLatin1Char(',')), binds,
                                 u"count the reminders"_s);
    QList<Row> rows;
    for (qsizetype i = 0; i < table.size(); ++i) {
        bool ok = false;
        // Column i belongs to table row i, since the subselects were joined in that order. An
        // empty result or a value that is no number leaves ok false and gives 0.
        const int n = result.isEmpty() ? 0 : result.data.constFirst().value(i).toInt(&ok);
        rows.append({table.at(i).item, ok ? n : 0, table.at(i).unit});
    }
    return rows;
}

QList<Row> attendanceRows(Db &db, const QDate &day, const Progress &progress)
{
    const QString date = DateText::date(day);
    return perItemRows(db, kAttendanceItems, u"考勤项目"_s,
                       u"select count(*) as [数量] from [考勤信息] where "_s + kAttendanceCondition,
                       [&](const QString &item) { return QVariantList{item, date, date}; }, progress,
                       u"count the attendance records of an item"_s);
}

QList<Row> rewardRows(Db &db, const QDate &day, const Progress &progress)
{
    const QString date = DateText::date(day);
    return perItemRows(db, kRewardItems, u"奖惩项目"_s,
                       u"select count(*) as [数量] from [奖惩管理] where "_s + kRewardCondition,
                       [&](const QString &item) { return QVariantList{item, date}; }, progress,
                       u"count the rewards and penalties of an item"_s);
}

// Only the basic page uses the lead days, and it never calls progress because its counts come from
// a single statement.
QList<Row> compute(Db &db, Page page, const QDate &day, const LeadDays &lead, const Progress &progress)
{
    switch (page) {
    case Page::Basic:
        return basicRows(db, day, lead);
    case Page::Attendance:
        return attendanceRows(db, day, progress);
    case Page::Reward:
        return rewardRows(db, day, progress);
    }
    return {};
}

Statement summaryStatement(const QString &opr)
{
    // An operator without a name keeps its rows under the empty text, which
    // a comparison finds (a Null would match nothing and pile rows up).
    return {u"select * from [提醒] where [opr]=?"_s, {opr.isNull() ? u""_s : opr}};
}

void fillSummary(RecordSet &summary, const QString &opr, const QList<Row> &rows)
{
    Db &db = summary.db();
    // Its bound value is the operator name with Null already turned into empty text. The lock
    // name, the delete, the reopening and the new rows all take it from here, so they agree on
    // whose rows are meant.
    const Statement own = summaryStatement(opr);
    // Taken before anything changes, so that the handler can put the record set back as the caller
    // had it.
    const RecordSetSnapshot before(summary);
    try {
        // Declared inside the try block so that it is destroyed before the handler runs: the
        // record set is restored only after the transaction has ended.
        Transaction tx(db);
        // The same operator signed in on two workstations: one refill after
        // the other, each replacing the rows the one before stored.
        db.serialize(u"reminders|"_s + own.binds.constFirst().toString());
        db.exec(u"delete from [提醒] where [opr]=?"_s, own.binds,
                u"empty the operator's reminder rows"_s);
        // Opened after the delete, so the set starts without the operator's old rows and receives
        // just the new ones.
        summary.open(own.sql, own.binds);
        for (const Row &row : rows) {
            summary.append();
            summary.setValue(u"提醒项目"_s, row.item);
            // Stored as text with its unit, such as "3人", not as a number.
            summary.setValue(u"数量"_s, row.amount());
            summary.setValue(u"opr"_s, own.binds.constFirst());
            summary.post();
        }
        tx.commit();
    } catch (const DbError &) {
        // Restores the record set and passes the same error on, so the caller still learns that
        // the refill failed.
        before.restore();
        throw;
    }
}

void setShowAtStart(Db &db, bool show)
{
    // The statement has no condition, so it sets the value in every row of [系统信息].
    db.exec(u"update [系统信息] set [是否显示]=?"_s, {show ? u"是"_s : u"否"_s},
            u"store whether the reminders show at start"_s);
}

} // namespace Reminders
