#pragma once

// A trigger that makes the test database refuse some rows of a table, the way
// a real database refuses a write (a constraint, a trigger of the site). The
// test's database goes with the test, so a trigger left in place does no harm.
#include "platform/db/db.h"

class DbRefusal {
public:
    // Refuses `event` ("insert", "update" or "delete") on `table` for the rows
    // where `condition` holds (written over new."col" or old."col") with
    // `message` as the database's error.
    DbRefusal(Db &db, const QString &table, const QString &event, const QString &condition, const QString &message);
    DbRefusal(const DbRefusal &) = delete;
    DbRefusal &operator=(const DbRefusal &) = delete;

    // Drops the trigger; the table takes every row again.
    void lift();

private:
    Db &m_db;
    QString m_table;
    QString m_name;
    bool m_active = true;
};
