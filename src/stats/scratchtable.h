#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class Db;
class Rows;
class RowReader;

// A permanent scratch table of the statistics windows ([部门名], [统计分析]
// ...). Each operator's rows are kept apart by the hidden column [opr]: a run
// replaces only the operator's own rows, all or nothing, and reads back only
// those, so two workstations on the server never mix their results.
class ScratchTable {
public:
    // `columns` are the columns a run writes, in the order of each row's values.
    ScratchTable(QString table, QStringList columns);

    const QString &table() const { return m_table; }
    const QStringList &columns() const { return m_columns; }
    // The table's auto-numbered column ([sid]; [编号] of [统计分析流动]): a
    // run's rows are numbered rising in the order they are written.
    const QString &key() const { return m_key; }
    // Every column of the table in its order, as a window reads its rows.
    const QStringList &allColumns() const { return m_all; }

    // A run of this table alone (ScratchRun::replace): the operator's rows
    // become `rows`, all or nothing; throws DbError with the database's
    // message.
    void replace(Db &db, const QString &opr, const QList<QVariantList> &rows) const;
    // A run of this table alone (ScratchRun::replaceFrom).
    void replaceFrom(Db &db, const QString &opr, const QString &select, const QVariantList &binds) const;

    // "select <every column> from [<table>] where [opr]=?" with `orderBy`
    // appended when given; the operator is the one bound value.
    QString selectSql(const QString &orderBy = {}) const;
    // The operator's rows in key order, their columns in the order given above.
    QList<QVariantList> read(Db &db, const QString &opr) const;

private:
    QString m_table;
    QStringList m_columns;
    QString m_key;
    QStringList m_all;
};

// A column a run computes for each row it writes: `sql` is an expression
// over the row's written columns, named in brackets ("[入职人数]*100/[月初人数]").
struct ScratchValue {
    QString column;
    QString sql;
};

// One run of a statistic: the operator's rows of each scratch table it
// names replaced together, all or nothing, committed once, and the rows of
// the table the window shows handed back as they were written, so that the
// window reads them with no statement of its own.
//
// On the server the run is one statement: each table's DELETE and INSERT
// are parts of it and the shown rows are what its INSERT returns, so the
// run costs one round trip and one commit, which does not wait for the
// server's log to reach the disk (rows the next run writes again: a crash
// may lose a run whole, never part of it). On the local file it is one
// transaction of those statements and the read of the shown rows. Rows go
// as one JSON array per table (as bound values when a value has no JSON
// form). Inside a caller's transaction the run is part of it (undone alone
// when it fails) and commits as the caller's does. Until write(), nothing
// is sent.
class ScratchRun {
public:
    ScratchRun(Db &db, QString opr);

    // The operator's rows of `table` are to become `rows` (the values of its
    // columns() in order), each with the `computed` columns' values.
    void replace(const ScratchTable &table, QList<QVariantList> rows, QList<ScratchValue> computed = {});
    // ... are to become the rows of `select`: the values of its columns() in
    // order and then the operator, bound like its other values, in the order
    // the rows are to be numbered.
    void replaceFrom(const ScratchTable &table, QString select, QVariantList binds);

    // Writes the run. Throws DbError with the database's message; nothing
    // of the run is kept then.
    void write();
    // write(), handing `use` the operator's rows of `shown` (a table of the
    // run) in key order as the table holds them, every column
    // (allColumns()), as they come: on the server the rows the statement
    // returns, on the local file those read inside the run's transaction
    // before it commits (a failure of `use` undoes the run there).
    void writeAndRead(const ScratchTable &shown, const std::function<void(RowReader &)> &use);
    // The same rows, all held.
    Rows writeAndRead(const ScratchTable &shown);

private:
    struct Part {
        ScratchTable table;
        QList<QVariantList> rows;
        QList<ScratchValue> computed;
        QString select; // empty: `rows`
        QVariantList binds;
    };
    // The INSERT of a part with its values, `returning` appended; empty
    // when its rows have no JSON form.
    std::pair<QString, QVariantList> jsonInsert(const Part &part) const;
    // The run, the rows of `shown` (when given) handed to `use`.
    using Use = std::function<void(RowReader &)>;
    void runOnServer(const ScratchTable *shown, const Use &use);
    void runStatements(const ScratchTable *shown, const Use &use);

    Db &m_db;
    QString m_opr;
    QList<Part> m_parts;
};
