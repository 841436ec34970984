#pragma once

#include "recordmodule.h"

#include "platform/db/db.h"

#include <QString>

#include <functional>
#include <optional>

class DataGrid;
class RecordSet;

// The shared dialogs a record window uses, reached through these calls so
// that the windows do not depend on how each dialog is built. The program
// wires them to its dialogs at start-up.
struct RecordServices {
    // The employee picker; true when accepted, the picked employees being
    // the operator's rows of [选择员工].
    std::function<bool()> pickEmployees;
    // The advanced query dialog: the condition after "select * from [<table>] "
    // (scope and order included) when accepted.
    std::function<std::optional<QString>(const QueryFields &fields, const QString &title)> advancedQuery;
    // The query over a module's own fields (the recruitment query builder):
    // "where " + its condition when accepted, no scope.
    std::function<std::optional<QString>(const QueryFields &fields, const QString &title)> fieldQuery;
    // The simple find: the field ("编号" or "姓名") and the value when accepted.
    std::function<std::optional<std::pair<QString, QString>>()> easyFind;
    // The date dialog, pre-filled with a value; the chosen date when accepted.
    std::function<std::optional<QString>(const QVariant &current)> pickDate;
    // The department picker; the chosen path when accepted.
    std::function<std::optional<QString>()> pickDepartment;
    // Printing and designing the template report/<name>.json over a list's
    // rows; a missing template prints the grid's visible columns under `title`.
    std::function<void(RecordSet &rows, const QString &templateName, const DataGrid *grid, const QString &title)> printReport;
    std::function<void(RecordSet &rows, const QString &templateName, const DataGrid *grid, const QString &title)> designReport;
    // Printing a list with a detail: the detail rows offered to the template
    // as its second data source.
    std::function<void(RecordSet &rows, RecordSet &detail, const QString &templateName, const DataGrid *grid,
                       const QString &title)>
        printWithDetail;

    // The services the program has wired; tests replace single calls.
    static RecordServices &current();
};

class QLineEdit;

// The date dialog over a date box of a window's own: pre-filled with the
// box's date (none when it is empty); the chosen date goes into the box.
void pickDateInto(QLineEdit *box);

