#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;
struct ShellContext;

// The plan approval TfrmZhaopinjhSp: the plans with the jobs of the current
// plan, approved in TfrmAddzpjhSp (审批人, 审批日期, 审批意见, 审批备注 and
// the result written into 计划状态).
namespace PlanApproval {

RecordModule module(ShellContext &ctx);

// 审批计划: the current plan into edit, a Null 审批日期 today, the approval
// window; an empty list says "还有待审批的招聘计划！".
void approve(RecordListForm &list);

} // namespace PlanApproval

// Registers TfrmZhaopinjhSp.
void registerPlanApproval(WindowRegistry &windows);
