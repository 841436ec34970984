#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;

// The training records list TfrmPeiXun and its edit window TfrmAddpx. 添加培训
// offers a single employee's training and the participants of a plan
// (TfrmAddpxjh), after which the whole scope is listed.
RecordModule trainingModule();
// A new training's starting values: no cost or hours, starting and ending today.
FieldValues newTrainingValues(const QDate &today);

// TfrmPeiXun and TfrmAddpxjh.
void registerTraining(WindowRegistry &windows);
