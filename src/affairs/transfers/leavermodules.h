#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;

// The resignation list TfrmLiZhi over [员工离职]: 添加离职 moves the picked
// employees out of the archive, 修改离职 edits a resignation.
RecordModule resignationModule();

// The re-hire list TfrmFuZhi over [员工复职]: 添加复职 picks one leaver
// (TfrmSelLzyg) and moves it back into the archive, 修改复职 edits a re-hire.
RecordModule rehireModule();

// Registers TfrmLiZhi, TfrmFuZhi and the leaver picker TfrmSelLzyg.
void registerLeavers(WindowRegistry &windows);
