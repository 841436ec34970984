#pragma once

// The watch over a server connection while the program waits for the
// server's answer. Inside the database layer only.
//
// The connection's own TCP settings (keepalives, tcp_user_timeout) end a
// connection whose peer stopped answering at the TCP level: a frozen host, a
// dead network between the two. They cannot see a dead link behind a peer
// that still acknowledges every packet (a tunnel or relay on the way whose
// far side died, a frozen server process behind a live kernel), nor tell a
// lost answer from a long statement: the server sends nothing while it
// computes a payroll over 100,000 members. So while the program waits, and
// nothing has arrived on the connection for LinkLimits::silenceSeconds,
// the watch looks at the server through a second connection of its own
// (within LinkLimits::connectSeconds) and asks what the waiting session does:
//  - still working on a statement (running, or waiting for a lock): the wait
//    goes on, and the watch looks again after the same silence;
//  - gone, idle for longer than an answer takes to arrive, or trying to send
//    an answer that does not arrive: the answer is lost (Cut::AnswerLost);
//  - no server to ask (no connection, no answer, a server starting up or
//    shutting down): Cut::ServerAway.
// In both last cases it shuts the connection's socket down, so the wait ends
// with the driver's lost connection, and the database layer tells the
// failure for what it is.

#include "db.h"

#include <libpq-fe.h>

#include <QDeadlineTimer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <thread>

// A libpq connection to `connInfo` made within `deadline`, its messages cut
// down to their SQLSTATE: CONNECTION_OK, or failed with the server's code as
// the last word of PQerrorMessage (none when no server answered). Null when
// the deadline passed first or `stop` was set. The caller PQfinish()es it.
PGconn *connectWithin(const QByteArray &connInfo, const QDeadlineTimer &deadline, const std::atomic<bool> *stop = nullptr);
// The SQLSTATE a failed connectWithin() ended with; empty when none.
QString refusalState(PGconn *conn);

class LinkWatch {
public:
    enum class Cut { None, ServerAway, AnswerLost };

    explicit LinkWatch(const PgParams &params);
    ~LinkWatch();
    LinkWatch(const LinkWatch &) = delete;
    LinkWatch &operator=(const LinkWatch &) = delete;

    // The connection to watch, after each connect (forgets any cut), and
    // none, before it is closed. On the owner's thread.
    void attach(PGconn *conn);
    void detach();

    // What the watch did to the attached connection; None until it cut it.
    Cut cut() const { return m_cut.load(std::memory_order_acquire); }
    // The cut in the engine's words, as a detail for the operator.
    QString cutText() const;

    // The owner's thread waits for the server while one lives; nests.
    class Waiting {
    public:
        explicit Waiting(LinkWatch *watch)
            : m_watch(watch)
        {
            if (m_watch && m_watch->m_depth++ == 0)
                m_watch->m_waiting.store(++m_watch->m_waits, std::memory_order_release);
        }
        ~Waiting()
        {
            if (m_watch && --m_watch->m_depth == 0)
                m_watch->m_waiting.store(0, std::memory_order_release);
        }
        Waiting(const Waiting &) = delete;
        Waiting &operator=(const Waiting &) = delete;

    private:
        LinkWatch *m_watch;
    };

private:
    enum class Look { Working, AnswerLost, ServerAway };
    void watch();
    // What the server says of session `pid`, through a connection of its own.
    Look look(int pid);
    // Milliseconds since the socket last received data; -1 when unknown.
    qint64 silentFor() const;
    bool sameSocket() const;

    const QByteArray m_connInfo;
    const LinkLimits m_limits;

    // The owner's thread only.
    int m_depth = 0;
    quint64 m_waits = 0;
    // The wait in progress (its number), 0 when none.
    std::atomic<quint64> m_waiting{0};
    std::atomic<Cut> m_cut{Cut::None};

    // The attached socket, as it was when attached: its number, its local
    // address and the server process of its session.
    mutable std::mutex m_mutex;
    int m_socket = -1;
    sockaddr_storage m_local{};
    socklen_t m_localLength = 0;
    int m_pid = 0;

    std::condition_variable m_wake;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};
