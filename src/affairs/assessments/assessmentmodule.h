#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;

// The assessment list TfrmKaohe and its edit window TfrmAddkh.
RecordModule assessmentModule();
// A new assessment's starting values: score 0, dated today.
FieldValues newAssessmentValues(const QDate &today);

void registerAssessments(WindowRegistry &windows);
