#pragma once

// Another workstation's change made at a chosen point of an action: just
// before the first statement `when` picks, as the action's connection sends
// it. The change runs on a connection of its own, in a thread of its own, in
// one transaction it commits. Where the action holds what the change writes
// (rows held on the server, the local file's write lock) the change waits
// for the action to end and is committed after it; else it is committed
// before that statement runs. Either way the action goes on as soon as the
// change is committed or waiting.
#include "support/dbtest.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class OtherWorkstationAt {
public:
    // Whether the statement (as the engine receives it) is the point.
    using When = std::function<bool(const QString &engineSql)>;

    OtherWorkstationAt(TestDatabase &test, When when, std::function<void(Db &other)> change)
        : m_test(test)
        , m_when(std::move(when))
        , m_change(std::move(change))
        , m_watcher(test.db().engine() == Engine::Postgres ? test.connectAgain() : nullptr)
    {
        m_test.db().setStatementObserver([this](const QString &sql, const QVariantList &) {
            if (!m_started && m_when(sql))
                start();
        });
    }
    ~OtherWorkstationAt()
    {
        m_test.db().setStatementObserver({});
        if (m_thread.joinable())
            m_thread.join();
    }
    OtherWorkstationAt(const OtherWorkstationAt &) = delete;
    OtherWorkstationAt &operator=(const OtherWorkstationAt &) = delete;

    // The first write statement of the action (an update, insert or delete).
    static When firstWrite()
    {
        return [](const QString &sql) {
            const QString s = sql.trimmed().toLower();
            return s.startsWith(QStringLiteral("update")) || s.startsWith(QStringLiteral("insert"))
                || s.startsWith(QStringLiteral("delete")) || s.startsWith(QStringLiteral("with"));
        };
    }
    // The statement after the action's first write (its second write, or
    // its COMMIT): the point between what one statement wrote and the next.
    static When afterFirstWrite()
    {
        return [written = false, first = firstWrite()](const QString &sql) mutable {
            if (written)
                return true;
            written = first(sql);
            return false;
        };
    }

    // Waits for the change to be committed; its failure, if any. Nothing
    // when the point was never reached.
    std::optional<QString> join()
    {
        m_test.db().setStatementObserver({});
        if (m_thread.joinable())
            m_thread.join();
        return m_failure;
    }
    bool reached() const { return m_started; }
    // Whether the change had to wait for the action to end.
    bool waited() const { return m_waited; }

private:
    void start()
    {
        m_started = true;
        m_thread = std::thread([this] {
            try {
                std::unique_ptr<Db> other = m_test.connectAgain();
                Transaction tx(*other);
                m_change(*other);
                tx.commit();
            } catch (const DbError &e) {
                m_failure = e.message();
            }
            m_done = true;
        });
        // The server shows a session waiting for a lock; a connection waiting
        // for the local file's lock cannot be seen from outside: it is given
        // time to reach the wait.
        const QDeadlineTimer deadline(m_watcher ? 10000 : 300);
        while (!m_done && !deadline.hasExpired()) {
            if (m_watcher
                && m_watcher->scalar(QStringLiteral("select count(*) from pg_locks l join pg_stat_activity a on a.pid=l.pid "
                                                    "where not l.granted and a.datname=current_database()"))
                           .toInt()
                    > 0)
                break;
            QThread::msleep(2);
        }
        m_waited = !m_done;
    }

    TestDatabase &m_test;
    When m_when;
    std::function<void(Db &)> m_change;
    std::unique_ptr<Db> m_watcher;
    std::thread m_thread;
    std::atomic<bool> m_done = false;
    bool m_started = false;
    bool m_waited = false;
    std::optional<QString> m_failure;
};
