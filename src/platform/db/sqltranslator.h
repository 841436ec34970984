#pragma once

#include "dberror.h"

#include <QString>

// Makes one statement written in the program's SQL (SQL Server forms:
// [identifiers], left(), update ... from, '' quoting) run on the engine:
//  - PostgreSQL: [x] and "x" become "x" with ASCII letters lower-cased (the
//    schema keeps Latin names in lower case); LIKE becomes ILIKE (Latin
//    letters match whatever their case, as on the local file) and its
//    pattern gets escape '' so that the backslashes of department paths are
//    plain characters.
//  - SQLite: left( and right( become "left"( and "right"( (both are keywords).
//  - both: a table qualifier on a SET target is dropped.
// Throws SqlRefused for ';' or comments outside literals and for unterminated
// literals: a statement is always exactly one statement.
QString translateSql(const QString &sql, Engine engine);
