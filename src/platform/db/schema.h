#pragma once

#include "db.h"

#include <QList>
#include <QString>
#include <QHash>
#include <QStringList>

#include <optional>

// The database schema, read from the neutral DDL of database/schema.sql:
//
//   create table [name] ( [column] kind [not null] [unique] [primary key] [default literal], ... )
//     [with (fillfactor=N)];
//     a text column may give its length in characters: [姓名] text(50);
//     a decimal column the digits it keeps after the point: [工资1] decimal(6);
//     a column entry may also be
//       [工资1] .. [工资60] kind ...   sixty numbered columns of one kind
//       like [table]                   the columns of an earlier table, without its
//                                      auto-numbered key and constraints
//   create [unique] index on [table] ([column], ...);
//   insert into ... ;            -- seed rows, run through the translator
//
// Kinds: text, memo, integer, number, money, decimal, date, timestamp, blob,
// boolean, autokey (auto-numbered whole-number key). Each is mapped per engine.
// A text column holds at most its length in characters (code points):
// varchar(N) on PostgreSQL, text on SQLite, where RecordSet enforces it; a
// text without a length holds kDefaultTextLength. A memo has no limit.
inline constexpr int kDefaultTextLength = 255;
// The digits after the point a money or decimal column keeps on the server
// (numeric(19,4)) unless the schema gives decimal(N); SQLite keeps a REAL.
inline constexpr int kDefaultDecimalScale = 4;
// The digits a money or decimal column holds in all on the server:
// numeric(19,scale) holds values below 10^(19-scale).
inline constexpr int kDecimalPrecision = 19;

struct ColumnDef {
    QString name;
    QString kind;
    // The most characters a text column holds; 0 for a memo and every
    // other kind (no limit of characters).
    int length = 0;
    // The digits after the point of a money or decimal column on the server.
    int scale = kDefaultDecimalScale;
    bool notNull = false;
    bool unique = false;
    bool primaryKey = false;
    QString defaultValue; // a literal as written, empty when none
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    // How full the server packs the table's pages, in percent: below 100
    // leaves room in each page for new versions of rows updated in place,
    // for tables whose every row a run updates. SQLite has no such setting.
    int fillFactor = 100;
    const ColumnDef *column(const QString &name) const;
};

struct IndexDef {
    QString table;
    QStringList columns;
    bool unique = false;
};

struct SchemaDef {
    QList<TableDef> tables;
    QList<IndexDef> indexes;
    QStringList seeds;
    // Position of each table by schemaName, filled by parseSchema; a schema
    // put together by hand is searched in order.
    QHash<QString, qsizetype> tableAt;

    const TableDef *table(const QString &name) const;
};

// Throws std::runtime_error naming the line of the first fault.
SchemaDef parseSchema(const QString &text);

// The schema shipped with the program (database/schema.sql, compiled in).
const SchemaDef &shippedSchema();

// Engine DDL: one statement per entry.
QStringList schemaDdl(const SchemaDef &schema, Engine engine);

// The name the schema gives an index: ix_<table>_<columns>, each by its
// schemaName.
QString indexName(const IndexDef &index);
// The statement creating one index, named by indexName; with `ifMissing` it
// leaves an index of that name alone.
QString indexDdl(const IndexDef &index, bool ifMissing);
// Creates the schema's indexes an older database lacks, on the tables and
// columns it has; an index already there is kept as it is.
void addMissingIndexes(Db &db, const SchemaDef &schema = shippedSchema());

// One column as the engine's create table writes it: the quoted name, the
// engine type of its kind, not null, primary key, unique and default.
QString columnDdl(const ColumnDef &column, Engine engine);
// The statement adding `column` to an existing `table` with the same
// definition as a database created from the schema; a column with a default
// gives the existing rows that value.
QString addColumnDdl(const QString &table, const ColumnDef &column, Engine engine);

// Creates every table, index, seed row and (on PostgreSQL) the compatibility
// functions, in one transaction.
void createDatabase(Db &db, const SchemaDef &schema = shippedSchema());

// Creates the server database named in `server` when it does not exist yet,
// connecting to the server's maintenance database "postgres" with the same
// user; true when it was created.
bool createPgDatabaseIfMissing(const PgParams &server);

// A table of the schema that a database lacks, or a column missing from a
// table it holds; the schema's names.
struct SchemaGap {
    QString table;
    QString column; // empty: the whole table is missing
    bool operator==(const SchemaGap &) const = default;
};

// What the database lacks of the schema, in the schema's order; empty when
// complete. A missing table is one gap, its columns are not listed.
QList<SchemaGap> schemaGaps(Db &db, const SchemaDef &schema = shippedSchema());

// schemaGaps as "missing table [t]" / "missing column [t].[c]" lines.
QStringList checkDatabase(Db &db, const SchemaDef &schema = shippedSchema());

// The length of a text column of the shipped schema; 0 when the column is
// unknown or has no limit (a memo, another kind). With an empty table, the
// text column of that name in any table (columns of one name share one length).
int textLength(const QString &table, const QString &column);

// The most characters worth searching for in a text column of the shipped
// schema: textLength, or kDefaultTextLength when that is 0.
int searchLength(const QString &table, const QString &column);

// Throws DbError (with `purpose`) naming `field` when `text`, typed to
// search `column` of `table`, cannot be searched for: longer than the
// column holds, or holding a character no engine takes as written (a NUL,
// a lone surrogate). Every search built from typed text asks this first,
// so both engines refuse alike instead of one of them failing in its own
// words.
void checkSearchText(const QString &purpose, const QString &field, const QString &text, const QString &table,
                     const QString &column);

// The digits after the point a money or decimal column of the shipped
// schema keeps; kDefaultDecimalScale for any other column.
int decimalScale(const QString &table, const QString &column);

// The columns of `table` in the shipped schema that a new row must fill:
// not null, without a default, not auto-numbered. In table order.
QStringList requiredColumns(const QString &table);

// Why `text` cannot be stored in the column `table`.`column` of the shipped
// schema, naming it `field` (storableTextProblem with the column's length; a
// memo by a memo's rules); nullopt when it can, and for a column that holds
// no text.
std::optional<QString> columnTextProblem(const QString &table, const QString &column, const QString &field,
                                         const QString &text);

// The check a write makes before any SQL runs: throws TextRefused(field, ...)
// when columnTextProblem finds a problem.
void requireStorableText(const QString &table, const QString &column, const QString &field, const QString &text);

// Lower-cases the ASCII letters of a table or column name, as the schema stores them.
QString schemaName(const QString &name);
