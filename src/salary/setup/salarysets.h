#pragma once

#include "frame/records/codetableeditor.h"

class DataGrid;
class Db;
class QBoxLayout;
class QLabel;
class QVBoxLayout;
class RecordSet;
class WindowRegistry;

// The salary account sets window TfrmSetGzzt ("设置工资帐套"): the rows of
// [工资帐套] in the order they were entered, added and changed in the
// dialog TfrmAddGzzt; a set's name and number are typed only when it is added.
CodeTableSpec salarySetsSpec();

// Deletes the set `name` with its items, its members and its salary rows, in
// one transaction. The formulas of its items stay (item ids are never used
// again, so they never reach another item). Throws DbError; then nothing is
// deleted.
void deleteSalarySet(Db &db, const QString &name);

// Registers TfrmSetGzzt and TfrmSetGzztXm.
void registerSalarySetup(WindowRegistry &windows);

// The two panes of the windows that work set by set: the sets on the left
// (DBGridEh1, 帐套名称 with the count, read-only, striped), the current set's
// name (Label1) on top of the right pane, added to `column` of `window`.
struct SetPanes {
    DataGrid *sets;
    QLabel *setLabel;
    QVBoxLayout *right; // the right pane, under the label
};
SetPanes addSetPanes(QWidget *window, QBoxLayout *column, RecordSet *sets, int oddRowColor);
