#pragma once

struct sqlite3;

// Registers on a SQLite connection the functions the program's SQL and the
// operators' formulas use as on the server: left, right, year, month, day,
// getdate, len; and round, in place of SQLite's own, rounding by the
// program's decimal rule as the server rounds its decimals.
void registerSqliteFunctions(sqlite3 *handle);
