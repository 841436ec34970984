#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Db;

// A permanent scratch table of the statistics windows ([部门名], [统计分析]
// ...). Each operator's rows are kept apart by the hidden column [opr]: a run
// replaces only the operator's own rows, in one transaction, and reads back
// only those, so two workstations on the server never mix their results.
class ScratchTable {
public:
    // `columns` are the columns a run writes, in the order of each row's values.
    ScratchTable(QString table, QStringList columns);

    const QString &table() const { return m_table; }
    const QStringList &columns() const { return m_columns; }

    // Deletes the operator's rows and inserts `rows` for them, all or
    // nothing; throws DbError with the database's message.
    void replace(Db &db, const QString &opr, const QList<QVariantList> &rows) const;
    // Deletes the operator's rows and inserts the rows of `select` for them,
    // all or nothing: the select gives the values of columns() in their
    // order and then the operator (bound like its other values), in the
    // order the rows are to be read back. Throws DbError with the
    // database's message.
    void replaceFrom(Db &db, const QString &opr, const QString &select, const QVariantList &binds) const;

    // "select * from [<table>] where [opr]=?" with `orderBy` appended when
    // given; the operator is the one bound value.
    QString selectSql(const QString &orderBy = {}) const;
    // The operator's rows, their columns in the order given above.
    QList<QVariantList> read(Db &db, const QString &opr) const;

private:
    QString m_table;
    QStringList m_columns;
};
