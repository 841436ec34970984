#pragma once

// Training plans and their participants as the plan window TfrmPxjh keeps
// them, callable without a window. Plans live in [培训计划], one row per
// plan named by [培训计划]; the participants of a plan live in
// [培训计划人员] under [所属计划] = the plan's name. Plans have no
// department scope: every operator sees all of them.

#include <QString>

#include <optional>

class Db;
class RecordSet;

namespace TrainingPlans {

// "select * from [培训计划]": every plan, in the table's own order.
QString planListSql();
// Opens the plan list.
void openPlans(RecordSet &plans);

// Opens the participants of the plan named `plan` in number order (the name
// is bound, never part of the statement's text).
void openParticipants(RecordSet &participants, const QString &plan);

// Appends a new plan to the list, [起始时间] today ('yyyy-mm-dd', Clock).
void appendPlan(RecordSet &plans);

// The stored name of the list's current plan (the name it had before a
// pending edit); empty when the list has no current stored plan.
QString currentPlanName(const RecordSet &plans);

// What a save of the plan list's pending row came to.
struct PlanSave {
    enum class Outcome {
        Saved,
        NotPending, // the list is not in Insert or Edit: nothing to save
        Refused,    // `message` ("提示", exclamation), `field` takes the focus
    };
    Outcome outcome = Outcome::NotPending;
    QString message = {};
    QString field = {};
};

// Saves the pending plan, checked in this order before anything is written:
// 1. the name, trimmed, empty: "计划名称必须填写！" (field 培训计划);
// 2. a text its column cannot store (checkPendingTexts), that field;
// 3. 授课时数, 计划费用 or 参加人数 holding a text that is no number:
//    "【<field>】必须输入数字！" (that field);
// 4. an end before the start (DateText::periodProblem), field 结束时间;
// 5. inside the save's transaction, another plan has the name (both
//    trimmed; distinctTextTaken, so that two workstations never both save
//    one name): "培训计划名称已经存在！" (field 培训计划);
// then the row is posted and, when a stored plan was renamed, its
// participants' [所属计划] move from the name the plan held at the save (a
// rename another workstation saved since the list was read included) to
// the new one, all in that transaction, the plan's row held from before
// the post to the commit. A refusal leaves the row pending as typed. A
// database error propagates as DbError, nothing written and the list put
// back as it was.
PlanSave savePlan(RecordSet &plans);

// Deletes the current plan and every participant of it in one transaction:
// all or nothing; the participants are those of the name the plan holds at
// the delete. A pending edit of the list is cancelled first; nothing
// happens when the list has no current plan. Throws DbError.
void deletePlan(RecordSet &plans);

// How many employees the operator picked (the operator's rows of [选择员工]).
int pickedCount(Db &db, const QString &operatorName);

// Adds the operator's picked employees ([选择员工]) to the plan named `plan`,
// in pick order, each with their number, name, department, post, title,
// work type, grade and ID number; an employee the plan already holds (by
// number and name), or picked twice, is added once. One set-based statement
// in one transaction; returns the number of participants added. The plan
// is held by its name for the add (requirePlan). Throws DbError, nothing
// added.
int addParticipants(Db &db, const QString &scope, const QString &plan, const QString &operatorName);

// Inside a transaction: holds the plan named `plan` until the commit, so
// that a rename or delete of it waits for the write about its participants
// (and then takes them along); refuses with RowRefused,
// "培训计划【<plan>】已不存在（已被改名或删除），<consequence>。", when no plan
// holds the name any more.
void requirePlan(Db &db, const QString &plan, const QString &consequence);

// Deletes the participants' current row. Throws DbError, the list as it was.
void deleteParticipant(RecordSet &participants);

// Deletes every participant of the plan named `plan`; returns how many.
int deleteAllParticipants(Db &db, const QString &plan);

} // namespace TrainingPlans
