#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;

// The assessment list TfrmKaohe and its edit window TfrmAddkh.
RecordModule assessmentModule();

void registerAssessments(WindowRegistry &windows);
