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

// The hire of the current candidate (a [招聘筛选] row) into the pending
// hiring row `hiring`, inside the caller's transaction, in this order:
//   1. the employee "Ly<rcid>" must not be stored, else SaveRefused
//      (kHiredAlready);
//   2. the archive row from the talent row ([人才储备] of rcid) and from the
//      hiring row's 所属部门, 基本工资, 职务, 职称, 工种, 等级 and 录用日期
//      (as 调入时间), posted as saveEmployee posts (no defaults, counter,
//      questions or history line); a number stored meanwhile by another
//      workstation is SaveRefused (kHiredAlready) too;
//   3. the talent's 状态 := '录用';
//   4. the hiring row takes the candidate's identity, job, rcid, sxid (its
//      id) and photo, and is posted.
// Throws DbError on any failure; the caller's transaction undoes it all.
void hire(Db &db, RecordSet &hiring, RecordSet &candidate);

// 招聘完成 on the list's current row: nothing on an empty list; after the
// question the current row's plan is set to 招聘完成 and "设置成功！" said; a
// database error is shown and says nothing more.
void completePlan(RecordListForm &list);

RecordModule module(ShellContext &ctx);

} // namespace RecruitHiring

// Registers TfrmzhaopinLy.
void registerRecruitHiring(WindowRegistry &windows);
