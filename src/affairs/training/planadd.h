#pragma once

// Adding the participants of a training plan as training records: one row of
// [培训管理] per participant of the plan, with the participant's identity as
// the plan stored it and the plan's columns.

#include <QDate>
#include <QString>

#include <optional>

class Db;

namespace PlanAdd {

// What the add window shows for a plan once chosen. An empty (Null) column
// of the plan leaves its box at the reset value: no course, hours and cost
// "0", both dates today.
struct PlanBoxes {
    QString course;
    QString hours = QStringLiteral("0");
    QString cost = QStringLiteral("0");
    QString start;
    QString end;
};
// The boxes as a new showing (and each choice of a plan) resets them.
PlanBoxes resetBoxes(const QDate &today);
// The boxes for the plan named `plan` (the first of that name); nullopt
// when there is no such plan.
std::optional<PlanBoxes> boxesOf(Db &db, const QString &plan, const QDate &today);

// What the operator settled on in the add window.
struct Entry {
    QString plan;         // the plan box's text: the rows' [培训计划]
    QString participants; // the plan whose participants are added (the name chosen, trimmed)
    QString hours;  // empty counts as 0
    QString cost;   // empty counts as 0
    QString start;  // 'yyyy-mm-dd'
    QString end;
    QString result;
    QString remark;
};

// The refusal of the hours or cost box ("【授课时数】必须输入数字！" or
// "【培训费用】必须输入数字！") or of an end before the start
// ("【结束时间】不能早于【起始时间】！"), with the box's field; nullopt when
// the numbers are numbers (or empty) and the dates a period.
struct Refusal {
    QString message;
    QString field;
};
std::optional<Refusal> entryRefusal(const Entry &entry);

// The participants of the plan (by its trimmed name).
int participantCount(Db &db, const QString &plan);

// One [培训管理] row per participant of `entry.participants` (in the order
// they were added), all in one transaction: the participant's number, name,
// department and job columns, [培训计划] the plan box's text, the organiser,
// course, type, form, institution, place and teacher of the plan row named
// by the plan box (the first of that name by [sid]; none when there is no
// such plan), read at the write and held until the commit, and the hours,
// dates, cost, result and remark of `entry`. Returns the number of rows
// written; throws DbError with nothing written, TextRefused before any SQL
// runs for a plan, result or remark its column cannot store. The numbers must
// have passed entryRefusal.
int addParticipants(Db &db, const QString &scope, const Entry &entry);

} // namespace PlanAdd
