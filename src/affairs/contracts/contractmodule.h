#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;

// The contract list TfrmHeTong: signing, editing, the state actions,
// confirmation and renewal, over [合同管理] in the manage mode.
RecordModule contractModule();
// The read-only contract browser TfrmHeTongFind of the query and report entries.
RecordModule contractBrowserModule();
// The renewal list TfrmhetongXq over [合同续签].
RecordModule renewalListModule();
// The confirmation list TfrmYgzz over [员工转正].
RecordModule confirmationListModule();

// Registers TfrmHeTong, TfrmHeTongFind, TfrmhetongXq and TfrmYgzz.
void registerContracts(WindowRegistry &windows);
