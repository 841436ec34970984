#pragma once

#include "frame/records/recordmodule.h"

#include <memory>

class RecordListForm;
class WindowRegistry;
struct ShellContext;

// Screening TfrmZhaopinSx: the [招聘筛选] rows under the plan tree and the
// result filter; the add window TfrmAddzpSx screens a plan's passed, not yet
// screened first-selection rows, the window TfrmAddeditzpSx changes a row.
namespace RecruitScreening {

// The own record sets: the add window's candidates and the talent shown in
// the detail window.
inline const QString kCandidates = QStringLiteral("candidates");
inline const QString kTalent = QStringLiteral("talent");

// The candidates of a plan: its passed first-selection rows not yet screened.
ListStatement candidates(const QString &plan);

RecordModule module(ShellContext &ctx);

} // namespace RecruitScreening

// Registers TfrmZhaopinSx.
void registerRecruitScreening(WindowRegistry &windows);
