#pragma once

#include "frame/records/recordmodule.h"

#include <memory>

class RecordListForm;
class WindowRegistry;
struct ShellContext;

// The recruitment plans TfrmZhaoPinjh: the plans of [招聘计划] under the
// status tree, the jobs of the current plan ([招聘计划详细]) under the grid,
// the plan edit window TfrmAddzpjh and the job edit window
// TfrmAddzhaopinDetail.
namespace RecruitPlans {

// What the plan list and the approval list share: the plans without
// employee, the status tree, the status colours, the two reports and the
// jobs of the current plan under the grid.
RecordModule planList(ShellContext &ctx);
// The jobs of the current plan with their buttons and edit window.
DetailSpec jobs();
// Column and box shorthands of the recruitment windows.
GridColumn planNameColumn();
GridColumn blueBold(GridColumn column);
GridColumn sumColumn(const QString &field, int width);
EditField dateField(const QString &field, const QString &label);

// The plan list's description (the name check reads the plan being edited
// from the edit window's list).
RecordModule module(ShellContext &ctx);

} // namespace RecruitPlans

// Registers TfrmZhaoPinjh.
void registerRecruitPlans(WindowRegistry &windows);
