#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;

// Transfers: the list window TfrmDiaoDong over [员工调动] and its edit window
// TfrmAddDiaoDong. A saved transfer carries its ticked changes (department,
// position, base pay) into the archive and the employee's linked rows, in
// the save's transaction (the after-write hook).
RecordModule transferModule();
// A new transfer's starting values: new base pay 0, transferred today.
FieldValues newTransferValues(const QDate &today);

// Registers "TfrmDiaoDong".
void registerTransfers(WindowRegistry &windows);
