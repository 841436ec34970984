#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;
struct ShellContext;

// The talent pool TfrmZhaopinRc: the candidates of [人才储备] under the
// category tree of talent types and applied jobs, the current talent's
// selection history and photo under the grid, and the talent window
// TfrmAddzpRc that adds and edits them with a photo.
namespace TalentPool {

// The boxes of the talent's three pages 基本资料, 个人简历 and 备注信息 (the
// photo among them), as the talent window and the detail window show them;
// `withStatus`: 人才状态 closes the first page.
QList<EditField> pages(bool withStatus);

// The list's description; the camera and the printing reach the windows
// through `ctx`.
RecordModule module(ShellContext &ctx);

} // namespace TalentPool

// Registers TfrmZhaopinRc, TfrmRenCai and the recruitment settings TfrmSetZp.
void registerTalentPool(WindowRegistry &windows);
