#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class Db;
class RecordSet;

// The reminder centre without a window: for a reference date D it counts the
// records of fifteen tables that fall due or happened, one row per reminder
// item, and lists the records behind a row. Every count and list covers the
// whole database (no department scope). Dates and item names are bound.
namespace Reminders {

// The three tabs of the window; the tab decides what is counted.
enum class Page { Basic, Attendance, Reward };

// 基本信息提醒, 考勤项目提醒, 奖惩项目提醒.
QString pageCaption(Page page);

// The lead days of [系统信息] by their column (ReminderDaysColumns); a Null
// value or one that is no whole number counts as 0.
class LeadDays {
public:
    LeadDays() = default;
    // The first row of [系统信息]. Throws DbError.
    static LeadDays read(Db &db);
    int of(const QString &column) const { return m_days.value(column, 0); }
    void set(const QString &column, int days) { m_days.insert(column, days); }

private:
    QHash<QString, int> m_days;
};

// A statement with its bound values.
struct Statement {
    QString sql;
    QVariantList binds;
};

// One row of the summary: the item, its count and its unit ("人" or "条").
struct Row {
    QString item;
    int count = 0;
    QString unit;
    // "3人".
    QString amount() const { return QString::number(count) + unit; }
};

// The 24 items of 基本信息提醒 in their order.
QStringList basicItems();

// The count of a 基本信息提醒 item for D: "select count(*) as [数量] from
// [<table>] where <condition>", the due rows comparing with D plus the item's
// lead days, the 今日 rows with D, the 本月 rows with D's month and year.
// nullopt for a name that is not one of the 24.
std::optional<Statement> basicCount(const QString &item, const QDate &day, const LeadDays &lead);
// The records behind the same count, in the table's key order.
std::optional<Statement> basicDetail(const QString &item, const QDate &day, const LeadDays &lead);

// The records of a summary row of `page` for D: the item's count for
// 基本信息提醒, for the other two pages the [考勤信息] rows of the attendance
// item that span D or the [奖惩管理] rows of the reward item dated D.
// nullopt for an empty item or an unknown 基本信息提醒 item.
std::optional<Statement> detail(Page page, const QString &item, const QDate &day, const LeadDays &lead);

// Whether the detail list of `item` keeps the grid's default column widths
// (the lists over the archive, the leavers and the re-hired), instead of
// columns fitted to their content.
bool keepsDefaultWidths(const QString &item);

// Called before item `position` (1-based) of `maximum` items is counted.
using Progress = std::function<void(int position, int maximum)>;

// The 24 rows of 基本信息提醒 for D. Throws DbError.
QList<Row> basicRows(Db &db, const QDate &day, const LeadDays &lead);
// One row per attendance item of type 平时录入项目 (in [序号] order): the
// [考勤信息] rows of that item whose 起始日期 <= D <= 结束日期, unit "人".
QList<Row> attendanceRows(Db &db, const QDate &day, const Progress &progress = {});
// One row per reward or penalty item of [奖惩项目] (in the order they were
// added): the [奖惩管理] rows of that item dated D, unit "人".
QList<Row> rewardRows(Db &db, const QDate &day, const Progress &progress = {});
// The rows of `page`.
QList<Row> compute(Db &db, Page page, const QDate &day, const LeadDays &lead, const Progress &progress = {});

// The operator's rows of the scratch table [提醒].
Statement summaryStatement(const QString &opr);
// Replaces the operator's rows of [提醒] by `rows` in one transaction: the
// operator's old rows go, `rows` are appended through `summary` in their
// order, so that afterwards `summary` holds them with the last one current.
// Other operators' rows are not touched; a refill of the same operator on
// another workstation goes before or after it, never between its delete and
// its rows. A failure leaves [提醒] and `summary` as they were and throws
// DbError.
void fillSummary(RecordSet &summary, const QString &opr, const QList<Row> &rows);

// [系统信息].[是否显示]: whether the reminder centre opens after start.
void setShowAtStart(Db &db, bool show);

} // namespace Reminders
