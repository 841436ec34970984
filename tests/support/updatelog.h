#pragma once

// A log of the rows an UPDATE writes: every row of `table` updated adds its
// [编号] and the table's name ([表]) to the table [写入], once per write, on
// either engine. Several tables may be logged into the one [写入].
#include "platform/db/db.h"

inline void logRowWrites(Db &db, const QString &table)
{
    db.execRaw(QStringLiteral("create table if not exists \"写入\" (\"编号\" integer, \"表\" varchar(50))"));
    if (db.engine() == Engine::Sqlite) {
        db.execRaw(QStringLiteral("create trigger \"记录写入%1\" after update on \"%1\" "
                                  "begin insert into \"写入\" values (old.\"编号\", '%1'); end")
                       .arg(table));
        return;
    }
    db.execRaw(QStringLiteral("create or replace function \"记录写入\"() returns trigger language plpgsql as $$ begin "
                              "insert into \"写入\" values (old.\"编号\", TG_TABLE_NAME); return new; end $$"));
    db.execRaw(QStringLiteral("create trigger \"记录写入\" after update on \"%1\" for each row execute function \"记录写入\"()")
                   .arg(table));
}

inline void logSalaryRowWrites(Db &db)
{
    logRowWrites(db, QStringLiteral("工资管理"));
}
