#pragma once

#include <QString>

// SQLite's SQL parser runs on a stack of a fixed 100 entries (the system
// library's build), and refuses a statement nested deeper with "parser stack
// overflow" whatever the machine: every nested call, parenthesis or case
// takes one to seven entries. The server has no such bound. An expression
// that runs on the local file inside its statement must leave that
// statement's own nesting its entries.
namespace SqliteParser {

// Whether SQLite's parser reads the expression `sql` (as the program writes
// it for either engine) inside `reservedEntries` entries of surrounding
// statement. Only the parser is asked, on a private in-memory database: the
// names in `sql` need not exist.
bool fits(const QString &sql, int reservedEntries);

// The depth of the expression tree SQLite's parser builds for the
// expression `sql` (a name or a literal is 1, each operation, call, case
// or cast over it one more; parentheses none), which SQLite bounds by 1000
// ("Expression tree is too large"); a tree deeper than the bound counts as
// one more than the bound. Only the parser is asked, as for fits().
// For the few levels the program's own SQL puts around a value; an
// operator's text is measured on its tree (expr::Expression::size).
int depth(const QString &sql);

} // namespace SqliteParser
