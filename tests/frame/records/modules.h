#pragma once

// The module descriptions the record window tests configure: the program's
// training records, and the transfers (with the simple find).
#include "affairs/training/trainingmodule.h"
#include "frame/records/recordmodule.h"

RecordModule bareTransferModule();
// The transfers described with the template's module mechanisms: coloured
// columns, two reports, own toolbars with a module button, a grid menu,
// read-only and tick-box fields, the module check and question, the picked
// columns and their map, and an after-write hook that moves the employee
// in [人事档案] for the ticked boxes.
RecordModule tickedTransferModule(ListHandler moduleButton);
