#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;

// Transfers: the list window TfrmDiaoDong over [员工调动] and its edit window
// TfrmAddDiaoDong. A saved transfer carries its ticked changes (department,
// position, base pay) into the archive and the employee's linked rows, in
// the save's transaction (the after-write hook).
RecordModule transferModule();

// Registers "TfrmDiaoDong".
void registerTransfers(WindowRegistry &windows);
