#include "reminders.h"

#include "tixing.h"

#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/text/datetext.h"

namespace Reminders {

namespace {

const QString kPeople = QStringLiteral("人");
const QString kEntries = QStringLiteral("条");

// How a row compares its date column with the reference date D.
enum class Match {
    DueBy,    // on or before D + the lead days (an upper bound only)
    Birthday, // the calendar day D + the lead days, of any year
    OnDay,    // on D
    InMonth,  // in D's month of D's year
};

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
    return QStringLiteral("[%1]=?").arg(column);
}

// The month as a range of dates, which no per-row function has to take apart.
QString inMonth(const QString &column)
{
    return QStringLiteral("[%1]>=? and [%1]<?").arg(column);
}

const QList<BasicRow> &basicTable()
{
    static const QString contracts = QStringLiteral("合同管理");
    static const QString archive = QStringLiteral("人事档案");
    static const QString leavers = QStringLiteral("员工离职");
    static const QString rehired = QStringLiteral("员工复职");
    static const QString renewals = QStringLiteral("合同续签");
    static const QString confirmed = QStringLiteral("员工转正");
    static const QString probation = QStringLiteral("[是否转正]='否' and ");
    static const QString regular = QStringLiteral("[是否转正]='是' and ");
    static const QList<BasicRow> rows = {
        {QStringLiteral("试用合同到期"), contracts,
         QStringLiteral("[有无期限]='有期限' and [合同状态]='试用' and [试用到期时间]<=?"), Match::DueBy,
         QStringLiteral("合同试用到期"), kPeople},
        {QStringLiteral("正式合同到期"), contracts,
         QStringLiteral("[有无期限]='有期限' and [合同状态]='生效' and [到期时间]<=?"), Match::DueBy,
         QStringLiteral("合同到期"), kPeople},
        {QStringLiteral("员工生日提醒"), archive, QStringLiteral("month([出生日期])=? and day([出生日期])=?"),
         Match::Birthday, QStringLiteral("生日提醒"), kPeople},
        {QStringLiteral("证照到期提醒"), QStringLiteral("证照管理"),
         QStringLiteral("[有无期限]='有期限' and [到期日期]<=?"), Match::DueBy, QStringLiteral("证照到期"), kPeople},
        {QStringLiteral("保险到期提醒"), QStringLiteral("保险管理"), QStringLiteral("[失效时间]<=?"), Match::DueBy,
         QStringLiteral("保险到期"), kPeople},
        {QStringLiteral("培训计划提醒"), QStringLiteral("培训计划"), QStringLiteral("[起始时间]<=?"), Match::DueBy,
         QStringLiteral("培训计划"), kEntries},
        {QStringLiteral("招聘计划提醒"), QStringLiteral("招聘计划"),
         QStringLiteral("([计划状态]='等待审批' or [计划状态]='审批通过') and [开始日期]<=?"), Match::DueBy,
         QStringLiteral("招聘计划提醒"), kEntries},
        {QStringLiteral("职称申报提醒"), QStringLiteral("职称评定"), QStringLiteral("[下次申报时间]<=?"), Match::DueBy,
         QStringLiteral("职称申报提醒"), kEntries},
        {QStringLiteral("今日新进人员"), archive, onDay(QStringLiteral("调入时间")), Match::OnDay, {}, kPeople},
        {QStringLiteral("今日离职人员"), leavers, onDay(QStringLiteral("离职时间")), Match::OnDay, {}, kPeople},
        {QStringLiteral("今日复职人员"), rehired, onDay(QStringLiteral("复职时间")), Match::OnDay, {}, kPeople},
        {QStringLiteral("今日新签合同"), contracts, onDay(QStringLiteral("签约时间")), Match::OnDay, {}, kPeople},
        {QStringLiteral("今日新签试用合同"), contracts, probation + onDay(QStringLiteral("签约时间")), Match::OnDay, {},
         kPeople},
        {QStringLiteral("今日新签正式合同"), contracts, regular + onDay(QStringLiteral("签约时间")), Match::OnDay, {},
         kPeople},
        {QStringLiteral("今日续签合同"), renewals, onDay(QStringLiteral("续签时间")), Match::OnDay, {}, kPeople},
        {QStringLiteral("今日转正人员"), confirmed, onDay(QStringLiteral("转正时间")), Match::OnDay, {}, kPeople},
        {QStringLiteral("本月新进人员"), archive, inMonth(QStringLiteral("调入时间")), Match::InMonth, {}, kPeople},
        {QStringLiteral("本月离职人员"), leavers, inMonth(QStringLiteral("离职时间")), Match::InMonth, {}, kPeople},
        {QStringLiteral("本月复职人员"), rehired, inMonth(QStringLiteral("复职时间")), Match::InMonth, {}, kPeople},
        {QStringLiteral("本月新签合同"), contracts, inMonth(QStringLiteral("签约时间")), Match::InMonth, {}, kPeople},
        {QStringLiteral("本月新签试用合同"), contracts, probation + inMonth(QStringLiteral("签约时间")), Match::InMonth,
         {}, kPeople},
        {QStringLiteral("本月新签正式合同"), contracts, regular + inMonth(QStringLiteral("签约时间")), Match::InMonth,
         {}, kPeople},
        {QStringLiteral("本月续签合同"), renewals, inMonth(QStringLiteral("续签时间")), Match::InMonth, {}, kPeople},
        {QStringLiteral("本月转正人员"), confirmed, inMonth(QStringLiteral("转正时间")), Match::InMonth, {}, kPeople},
    };
    return rows;
}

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
    static const QHash<QString, QString> keys = {
        {QStringLiteral("合同管理"), QStringLiteral("编号")}, {QStringLiteral("人事档案"), QStringLiteral("编号")},
        {QStringLiteral("员工离职"), QStringLiteral("id")},   {QStringLiteral("员工复职"), QStringLiteral("sid")},
        {QStringLiteral("证照管理"), QStringLiteral("编号")}, {QStringLiteral("保险管理"), QStringLiteral("编号")},
        {QStringLiteral("培训计划"), QStringLiteral("sid")},  {QStringLiteral("招聘计划"), QStringLiteral("id")},
        {QStringLiteral("职称评定"), QStringLiteral("编号")}, {QStringLiteral("合同续签"), QStringLiteral("sid")},
        {QStringLiteral("员工转正"), QStringLiteral("id")},   {QStringLiteral("考勤信息"), QStringLiteral("编号")},
        {QStringLiteral("奖惩管理"), QStringLiteral("编号")},
    };
    return keys.value(table);
}

QVariantList bindsOf(const BasicRow &row, const QDate &day, const LeadDays &lead)
{
    const QDate due = day.addDays(row.leadColumn.isEmpty() ? 0 : lead.of(row.leadColumn));
    switch (row.match) {
    case Match::DueBy:
        return {DateText::date(due)};
    case Match::Birthday:
        return {due.month(), due.day()};
    case Match::OnDay:
        return {DateText::date(day)};
    case Match::InMonth: {
        const QDate first(day.year(), day.month(), 1);
        return {DateText::date(first), DateText::date(first.addMonths(1))};
    }
    }
    return {};
}

Statement countStatement(const BasicRow &row, const QDate &day, const LeadDays &lead)
{
    return {QStringLiteral("select count(*) as [数量] from [%1] where %2").arg(row.table, row.condition),
            bindsOf(row, day, lead)};
}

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
    const Rows items = db.query(itemsSql, {}, QStringLiteral("read the items to count"));
    const int maximum = static_cast<int>(items.size());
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
    QStringLiteral("select [考勤项目] from [考勤项目] where [项目类型]='平时录入项目' order by [序号]");
const QString kAttendanceCondition = QStringLiteral("[考勤项目]=? and [起始日期]<=? and [结束日期]>=?");
const QString kRewardItems = QStringLiteral("select [奖惩项目] from [奖惩项目] order by [sid]");
const QString kRewardCondition = QStringLiteral("[奖惩项目]=? and [奖惩日期]=?");

} // namespace

QString pageCaption(Page page)
{
    switch (page) {
    case Page::Basic:
        return QStringLiteral("基本信息提醒");
    case Page::Attendance:
        return QStringLiteral("考勤项目提醒");
    case Page::Reward:
        return QStringLiteral("奖惩项目提醒");
    }
    return {};
}

LeadDays LeadDays::read(Db &db)
{
    const QStringList texts = readReminderDays(db);
    LeadDays lead;
    for (qsizetype i = 0; i < ReminderDaysColumns.size(); ++i) {
        bool ok = false;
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
    return Statement{QStringLiteral("select * from [%1] where %2 order by [%3]")
                         .arg(row->table, row->condition, keyOf(row->table)),
                     bindsOf(*row, day, lead)};
}

std::optional<Statement> detail(Page page, const QString &item, const QDate &day, const LeadDays &lead)
{
    if (item.isEmpty())
        return std::nullopt;
    const QString date = DateText::date(day);
    switch (page) {
    case Page::Basic:
        return basicDetail(item, day, lead);
    case Page::Attendance:
        return Statement{QStringLiteral("select * from [考勤信息] where %1 order by [编号]").arg(kAttendanceCondition),
                         {item, date, date}};
    case Page::Reward:
        return Statement{QStringLiteral("select * from [奖惩管理] where %1 order by [编号]").arg(kRewardCondition),
                         {item, date}};
    }
    return std::nullopt;
}

bool keepsDefaultWidths(const QString &item)
{
    static const QStringList archiveLists = {
        QStringLiteral("员工生日提醒"), QStringLiteral("今日新进人员"), QStringLiteral("今日离职人员"),
        QStringLiteral("今日复职人员"), QStringLiteral("本月新进人员"), QStringLiteral("本月离职人员"),
        QStringLiteral("本月复职人员"),
    };
    return archiveLists.contains(item);
}

QList<Row> basicRows(Db &db, const QDate &day, const LeadDays &lead)
{
    // The 24 counts in one statement: one trip to the server instead of 24.
    QStringList counts;
    QVariantList binds;
    const QList<BasicRow> &table = basicTable();
    for (qsizetype i = 0; i < table.size(); ++i) {
        const BasicRow &row = table.at(i);
        counts << QStringLiteral("(select count(*) from [%1] where %2) as [c%3]").arg(row.table, row.condition, QString::number(i));
        binds << bindsOf(row, day, lead);
    }
    const Rows result = db.query(QStringLiteral("select ") + counts.join(QLatin1Char(',')), binds,
                                 QStringLiteral("count the reminders"));
    QList<Row> rows;
    for (qsizetype i = 0; i < table.size(); ++i) {
        bool ok = false;
        const int n = result.isEmpty() ? 0 : result.data.constFirst().value(i).toInt(&ok);
        rows.append({table.at(i).item, ok ? n : 0, table.at(i).unit});
    }
    return rows;
}

QList<Row> attendanceRows(Db &db, const QDate &day, const Progress &progress)
{
    const QString date = DateText::date(day);
    return perItemRows(db, kAttendanceItems, QStringLiteral("考勤项目"),
                       QStringLiteral("select count(*) as [数量] from [考勤信息] where ") + kAttendanceCondition,
                       [&](const QString &item) { return QVariantList{item, date, date}; }, progress,
                       QStringLiteral("count the attendance records of an item"));
}

QList<Row> rewardRows(Db &db, const QDate &day, const Progress &progress)
{
    const QString date = DateText::date(day);
    return perItemRows(db, kRewardItems, QStringLiteral("奖惩项目"),
                       QStringLiteral("select count(*) as [数量] from [奖惩管理] where ") + kRewardCondition,
                       [&](const QString &item) { return QVariantList{item, date}; }, progress,
                       QStringLiteral("count the rewards and penalties of an item"));
}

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
    return {QStringLiteral("select * from [提醒] where [opr]=?"), {opr.isNull() ? QStringLiteral("") : opr}};
}

void fillSummary(RecordSet &summary, const QString &opr, const QList<Row> &rows)
{
    Db &db = summary.db();
    const Statement own = summaryStatement(opr);
    const RecordSetSnapshot before(summary);
    try {
        Transaction tx(db);
        db.exec(QStringLiteral("delete from [提醒] where [opr]=?"), own.binds,
                QStringLiteral("empty the operator's reminder rows"));
        summary.open(own.sql, own.binds);
        for (const Row &row : rows) {
            summary.append();
            summary.setValue(QStringLiteral("提醒项目"), row.item);
            summary.setValue(QStringLiteral("数量"), row.amount());
            summary.setValue(QStringLiteral("opr"), own.binds.constFirst());
            summary.post();
        }
        tx.commit();
    } catch (const DbError &) {
        before.restore();
        throw;
    }
}

void setShowAtStart(Db &db, bool show)
{
    db.exec(QStringLiteral("update [系统信息] set [是否显示]=?"), {show ? QStringLiteral("是") : QStringLiteral("否")},
            QStringLiteral("store whether the reminders show at start"));
}

} // namespace Reminders
