#pragma once

#include "frame/records/recordmodule.h"

#include <memory>

class RecordListForm;
class WindowRegistry;
struct ShellContext;

// First selection TfrmZhaopinCx: the [招聘初选] rows under the plan tree and
// the result filter, and the window TfrmAddzhaopinCx that pairs a talent of
// the talent pool with a plan and a job of it.
namespace RecruitSelection {

// The talent list's name among the window's own record sets.
inline const QString kTalents = QStringLiteral("talents");

// The list's description.
RecordModule module(ShellContext &ctx);

} // namespace RecruitSelection

// Registers TfrmZhaopinCx.
void registerRecruitSelection(WindowRegistry &windows);
