#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class Db;

// One line of a month list: a month with one of the lock values its rows
// carry. A month whose rows differ in their lock is listed once per value.
struct MonthListing {
    QString month;
    bool locked = false;
};

// The status column of a month list: "锁定" or "正常".
QString monthStatusText(bool locked);

// A table whose rows are grouped into months by their [所属月份] key
// ('yyyy-mm') and locked for a whole month by [锁定]; there is no table of
// months. The months may belong to a group (the salary set: [工资帐套]),
// each group's months apart from the others'.
class MonthTable {
public:
    explicit MonthTable(QString table, QString groupColumn = {}, QVariant group = {});

    // The months, newest first, a locked line before an unlocked one of the
    // same month; a row without a lock value counts as unlocked. Throws DbError.
    QList<MonthListing> list(Db &db) const;
    // Whether the month has a row. Throws DbError.
    bool exists(Db &db, const QString &month) const;
    // Whether any row of the month is locked. Throws DbError.
    bool isLocked(Db &db, const QString &month) const;
    // Inside a transaction: holds the month (of this group) until the
    // transaction ends, so that what another workstation does to the same
    // month (create it, lock or unlock it, a month-wide run) happens wholly
    // before or after. Everything that checks a month before changing it
    // takes it first.
    void serialize(Db &db, const QString &month) const;
    // Runs `work` in a transaction of its own holding the month, unless the
    // month is locked as the transaction reads it: a lock set by another
    // workstation since the caller last looked is seen, one set from now on
    // waits for the work. Again after a conflict with another workstation.
    // False when the month was locked and nothing ran. Throws DbError.
    bool runUnlocked(Db &db, const QString &month, const std::function<void()> &work) const;
    // Deletes every row of the month, locked or not; returns the rows deleted.
    int remove(Db &db, const QString &month) const;
    // Locks or unlocks every row of the month; writes only the rows not yet
    // in that state and returns how many it wrote (0 for a month already
    // locked or unlocked). Both run in a transaction of their own holding
    // the month, again after a conflict with another workstation.
    int setLocked(Db &db, const QString &month, bool locked) const;

private:
    // "where [所属月份]=? and [<group>]=?" and its values.
    QString monthWhere() const;
    QVariantList monthValues(const QString &month) const;

    QString m_table;
    QString m_groupColumn;
    QVariant m_group;
};
