/*
 * Makes a table reject chosen rows with a before trigger, for as long as a test needs it. The
 * constructor installs the trigger at once, and lift() tests the engine again to remove exactly
 * what was made there. The Db is held by reference, so it must outlive the object.
 */
#include "refusal.h"

using namespace Qt::StringLiterals;

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

DbRefusal::DbRefusal(Db &db, const QString &table, const QString &event, const QString &condition,
                     const QString &message)
    : m_db(db)
    , m_table(table)
    , m_name(u"refuse_"_s + event)
{
    if (db.engine() == Engine::Sqlite) {
        db.execRaw(u"create trigger %1 before %2 on %3 when %4 begin select raise(abort, '%5'); end"_s
                       .arg(m_name, event, quoted(table), condition, message));
        return;
    }
    // The trigger calls a function, so that comes first. It returns old for a delete, where new is
    // null and returning null would silently skip the row.
    db.execRaw(u"create function %1() returns trigger language plpgsql as $$ begin "
                              "if %2 then raise exception '%3'; end if; "
                              "if tg_op = 'DELETE' then return old; end if; return new; end $$"_s
                   .arg(m_name, condition, message));
    db.execRaw(u"create trigger %1 before %2 on %3 for each row execute function %1()"_s
                   .arg(m_name, event, quoted(table)));
}

void DbRefusal::lift()
{
    if (!m_active)
        return;
    m_active = false;
    m_db.execRaw(u"drop trigger %1"_s.arg(m_name)
                 + (m_db.engine() == Engine::Postgres ? u" on "_s + quoted(m_table) : QString()));
    // The function goes last because the trigger depends on it.
    if (m_db.engine() == Engine::Postgres)
        m_db.execRaw(u"drop function %1()"_s.arg(m_name));
}
