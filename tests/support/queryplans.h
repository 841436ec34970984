#pragma once

// The plans of the statements a run sends, read from the engine as it would
// run them now (EXPLAIN QUERY PLAN on SQLite, EXPLAIN (FORMAT JSON) on the
// server), and the accesses in them that repeat for every row of another
// table without being found by the employee.

#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Records every statement `db` sends while it lives.
class StatementLog {
public:
    struct Statement {
        QString sql; // as the engine received it
        QVariantList binds;
    };
    explicit StatementLog(Db &db);
    ~StatementLog();
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    // The statements so far; recording stops here.
    QList<Statement> take();

private:
    Db &m_db;
    QList<Statement> m_statements;
};

// The tables whose rows grow with the company: those of the shipped schema
// with an [员工编号] column, and [人事档案] itself.
QStringList employeeSizedTables();

// The plan lines of a statement of the engine's SQL (as a StatementLog holds
// it) with its values.
QStringList planOf(Db &db, const QString &engineSql, const QVariantList &binds);

// Accesses of the statement's plan to a table of `tables` that run once for
// every row of another table or of an outer query and do not find their rows
// by the employee ([员工编号], [编号] or the row's key: rowid, id, sid): a whole table or a
// month walked per row. One line each, naming the table and the access;
// empty when there is none. Statements that read no such table give none.
QStringList walksPerRow(Db &db, const QString &engineSql, const QVariantList &binds, const QStringList &tables);
