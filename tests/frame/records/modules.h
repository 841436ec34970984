#pragma once

// Two module descriptions the record window tests configure: the training
// records and the transfers (with the simple find).
#include "frame/records/recordmodule.h"

RecordModule trainingModule();
RecordModule transferModule();
