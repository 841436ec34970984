#pragma once

#include "frame/records/recordmodule.h"

#include <memory>

class RecordListForm;
class WindowRegistry;
struct ShellContext;

// Hiring: the hired list TfrmzhaopinLy over [招聘录用] under the plan tree,
// its completion of a plan, and the hiring window TfrmAddzpLy that turns a
// plan's screened candidate into an employee of the archive.
namespace RecruitHiring {

// The hiring window's own record sets: the candidates of the picked plan
// and the talent shown in the detail window.
inline const QString kCandidates = QStringLiteral("candidates");
inline const QString kTalent = QStringLiteral("talent");

// Said when the candidate's talent is an employee already.
inline const QString kHiredAlready = QStringLiteral("此人已经被录用了！");

// The plans offered to the hiring window (审批通过, 开始招聘, 招聘筛选 and
// 招聘完成), in id order.
QString offeredPlansSql();

// The candidates of a plan: its screening rows passed and not yet hired.
ListStatement candidates(const QString &plan);

// The employee number of a hired talent: "Ly" and the talent's id, without
// the archive's width, prefix or suffix.
QString employeeNumber(qint64 talentId);

// The hire of the current candidate (a [招聘筛选] row) into the new hiring
// row `hiring` (in Insert), inside the caller's transaction:
//   1. the hiring row takes the candidate's identity, job, rcid and sxid
//      (its id) and is refused as its post refuses a value;
//   2. the employee "Ly<rcid>" must not be stored, else SaveRefused
//      (kHiredAlready);
//   3. the talent's 状态 := '录用';
//   4. the hiring row is stored with the candidate's photo;
//   5. the archive row is stored from the talent row ([人才储备] of rcid, his
//      photo included) and from the stored hiring row's 所属部门, 基本工资,
//      职务, 职称, 工种, 等级 and 录用日期 (as 调入时间), with no defaults,
//      counter, questions or history line; the talent's values are refused
//      as the archive's post refuses them; a number stored meanwhile by
//      another workstation is SaveRefused (kHiredAlready) too;
//   6. the hiring row is taken into `hiring` as stored, with its key.
// The database copies both photos: none passes through the program. On the
// server 2 to 5 are one statement. A refusal or failure puts `hiring` back as
// it was, its row pending as typed; throws DbError on any failure and the
// caller's transaction undoes it all.
void hire(Db &db, RecordSet &hiring, RecordSet &candidate);

// 招聘完成 on the list's current row: nothing on an empty list; after the
// question the current row's plan is set to 招聘完成 and "设置成功！" said; a
// database error is shown and says nothing more.
void completePlan(RecordListForm &list);

RecordModule module(ShellContext &ctx);

} // namespace RecruitHiring

// Registers TfrmzhaopinLy.
void registerRecruitHiring(WindowRegistry &windows);
