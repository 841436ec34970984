#pragma once

// The query builder and the batch modify dialog of a monthly sheet as its
// windows and pages call them, by the names the sheet's description gives.

#include "frame/pickercall.h"
#include "frame/query/sheetquery.h"

#include <QString>

#include <functional>
#include <optional>

class WindowRegistry;
struct ShellContext;

// Registers the sheet's builder (spec.findWindow, picking departments with
// TfrmDepart) and batch dialog (spec.updateWindow).
void registerSheetDialogs(WindowRegistry &windows, const SheetQuerySpec &spec);

// Prepares and shows the builder: the where clause accepted, for
// "select * from [<table>] "; nullopt when it was cancelled or could not be
// prepared (a database error is shown).
std::optional<QString> askSheetCondition(ShellContext &ctx, const SheetQuerySpec &spec);

// The where clause the builder accepted last; empty when none was accepted
// since the program started.
QString lastSheetCondition(ShellContext &ctx, const SheetQuerySpec &spec);

// Prepares the batch dialog with `caption` and shows it; `write` runs the
// SET list the operator accepts before the dialog closes (false: refused or
// failed and said, the dialog stays open with its rows). True when the
// list was written; false when the dialog was cancelled, the question
// declined, or it could not be prepared.
bool runSheetAssignments(ShellContext &ctx, const SheetQuerySpec &spec, const QString &caption,
                         const std::function<PickerCall::Write(const SheetBatch::Assignments &assignments)> &write);
