#pragma once

#include "dberror.h"

#include <QList>
#include <QString>

// What still differs between the two engines once the translator has run.
// Both take the SQL Server forms of the program (dates in single quotes,
// update ... from, round(x,n), || for concatenation); the dialect emits the rest.
class SqlDialect {
public:
    explicit SqlDialect(Engine engine) : m_engine(engine) {}

    Engine engine() const { return m_engine; }
    // true for the local file (SQLite), false for the server.
    bool isAccess() const { return m_engine == Engine::Sqlite; }

    // Delimiter of date literals: "'" on both engines.
    QString dateQuote() const { return QStringLiteral("'"); }
    // A date as a literal: '2008-01-31'.
    QString dateLiteral(const QString &yyyyMmDd) const { return dateQuote() + yyyyMmDd + dateQuote(); }
    // Today's date (from Clock) as a date literal.
    QString today() const;
    // Boolean literals for month-lock columns and other boolean columns.
    QString boolLiteral(bool value) const;
    // Rounding to n decimals inside SQL, half away from zero on both
    // engines: the server rounds its decimals (a double read by its first 15
    // significant digits), the local file's round is the program's own
    // (roundedToScale), never SQLite's round of the binary double.
    QString round(const QString &expr, int decimals) const;
    // `expr` as a decimal column of `scale` digits after the point stores
    // it, for the value of an UPDATE: the server rounds on assignment, half
    // away from zero, and refuses a value out of range; on the local file
    // the value is rounded the same way and a value that is not finite or
    // has too many digits before the point fails the statement. Either
    // refusal is a NumberOutOfRange.
    QString storedNumber(const QString &expr, int scale) const;
    // What such a column gives back after storing `expr`, as a value of a
    // query: the same rounding and refusal, and the column's type (numeric
    // on the server, a floating number on the local file), so that what
    // reads it computes as it would after reading the stored column.
    QString readBack(const QString &expr, int scale) const;
    // The condition that `expr` is no value a decimal column of `scale`
    // digits after the point can store (Null is not out of range).
    QString outOfRange(const QString &expr, int scale) const;
    // String concatenation operator.
    QString concat() const { return QStringLiteral("||"); }
    // Whether two values differ, a Null differing from any value but Null:
    // what a month-wide run tests so that it writes only the rows it
    // changes (an unchanged row rewritten is a new row version on the
    // server, which its table keeps until it is vacuumed).
    QString differs(const QString &a, const QString &b) const;
    // " and (<d1> or <d2> ...)" of `differences` (differs() each) on the
    // server, which keeps a new version of every row an UPDATE writes,
    // changed or not, until the table is vacuumed; empty on the local file,
    // which rewrites a row in place. For a run whose values cost as much to
    // compare as to compute.
    QString changedRowsOnServer(const QStringList &differences) const;
    // Written at the end of a correlated subquery that looks rows up by the
    // outer row's key (the NOT EXISTS of an employee's row in a month, of
    // his archive row): on the server " offset 0", which keeps the planner
    // from pulling the subquery up into a join of its own choosing. Without
    // statistics the server takes a table it has not measured for a page of
    // one row and joins it by a nested loop that reads the other side whole
    // again for every row; closed, the subquery runs once per outer row as an
    // index lookup by the key, whatever the statistics say. Empty on the
    // local file, which runs every correlated subquery so.
    QString lookupPerRow() const;
    // An ORDER BY term that sorts Null as the smallest value on both engines
    // (first ascending, last descending); the server would put it last.
    QString orderNullsSmallest(const QString &expr, bool descending = false) const;

    // "select <e1>,<e2>,... from <rows> order by <their order>": the rows of a
    // JSON array of objects bound as the statement's last value, one row per
    // object in the array's order, for an INSERT ... SELECT into `table`.
    // Each column is read from the objects' member of its name and stored as
    // the engine would store a value bound to it, or, when not `fromJson`, is
    // a placeholder (bound before the array) that every row shares.
    struct JsonColumn {
        QString name;
        bool fromJson = true;
    };
    QString selectJsonRows(const QString &table, const QList<JsonColumn> &columns) const;
    // A FROM item "<rows> as <alias>" of the rows of a JSON array of objects
    // bound at its place, one row per object: the columns `columns` of
    // `table`, each read from the objects' member of its name as the engine
    // reads a value bound to the column and named as the column, so that
    // expressions over the columns by their names read them as from the
    // table; and [ordinality], the object's place in the array, to keep
    // their order by. On the server the rows carry the table's other
    // columns too, Null.
    QString jsonRowsOf(const QString &table, const QStringList &columns, const QString &alias) const;
    // A FROM item of the texts of one bound JSON array of strings, each row
    // with the column "value": thousands of values in one statement with one
    // bound value ("json_each(?) as j" on the local file).
    QString jsonTexts(const QString &alias) const;
    // The clause that holds the rows of `alias` a SELECT reads for this
    // writer alone until its transaction ends (" for update of a"); empty on
    // the local file, whose writing transaction holds the whole file.
    QString forUpdateOf(const QString &alias) const;


private:
    Engine m_engine;
};
