#pragma once

#include "frame/records/codetableeditor.h"

class Db;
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
