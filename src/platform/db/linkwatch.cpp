#include "linkwatch.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>

using namespace Qt::StringLiterals;

namespace {

// How long a session may have been idle while its answer has not arrived:
// an answer crosses any working network well within it.
constexpr int kAnswerCrossingSeconds = 2;

// The slice of a wait in which a stop is noticed.
constexpr int kSliceMs = 100;

// Waits for `events` on `fd` until `deadline`, in slices so that `stop` is
// noticed; true when they came.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline, const std::atomic<bool> *stop)
{
    for (;;) {
        if (stop && stop->load())
            return false;
        const qint64 left = deadline.remainingTime();
        if (fd < 0 || left <= 0)
            return false;
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min<qint64>(left, kSliceMs)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

PGconn *connectWithin(const QByteArray &connInfo, const QDeadlineTimer &deadline, const std::atomic<bool> *stop)
{
    PGconn *conn = PQconnectStart(connInfo.constData());
    if (!conn)
        return nullptr;
    PQsetErrorVerbosity(conn, PQERRORS_SQLSTATE);
    PostgresPollingStatusType status = PQstatus(conn) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (status == PGRES_POLLING_READING || status == PGRES_POLLING_WRITING) {
        if (!waitFor(PQsocket(conn), status == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline, stop)) {
            PQfinish(conn);
            return nullptr;
        }
        status = PQconnectPoll(conn);
    }
    return conn;
}

QString refusalState(PGconn *conn)
{
    // With the messages cut down to their code:
    //   connection to server at "h" (1.2.3.4), port 5432 failed: FATAL:  3D000
    const QStringList lines = QString::fromUtf8(PQerrorMessage(conn)).trimmed().split(QLatin1Char('\n'));
    static const QRegularExpression code(u"(?:^|\\s)([0-9A-Z]{5})$"_s);
    const QRegularExpressionMatch m = code.match(lines.constLast().trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

LinkWatch::LinkWatch(const PgParams &params)
    : m_connInfo(params.connInfo().toUtf8())
    , m_limits(params.limits)
{
    m_thread = std::thread([this] { watch(); });
}

LinkWatch::~LinkWatch()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void LinkWatch::attach(PGconn *conn)
{
    std::lock_guard lock(m_mutex);
    m_cut.store(Cut::None, std::memory_order_release);
    m_socket = conn ? PQsocket(conn) : -1;
    m_pid = conn ? PQbackendPID(conn) : 0;
    m_localLength = sizeof m_local;
    if (m_socket < 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&m_local), &m_localLength) != 0) {
        m_socket = -1;
        m_localLength = 0;
    }
}

void LinkWatch::detach()
{
    std::lock_guard lock(m_mutex);
    m_socket = -1;
    m_localLength = 0;
    m_pid = 0;
}

QString LinkWatch::cutText() const
{
    switch (cut()) {
    case Cut::None:
        break;
    case Cut::ServerAway:
        return u"no answer from the server for %1 s, and no new connection to it within %2 s"_s
            .arg(m_limits.silenceSeconds)
            .arg(m_limits.connectSeconds);
    case Cut::AnswerLost:
        return u"no answer from the server for %1 s, and the server no longer works on the statement"_s
            .arg(m_limits.silenceSeconds);
    }
    return {};
}

// Under m_mutex: whether the socket number still is the attached socket (the
// driver closes its socket when it meets a closed connection, and the number
// may be given to another socket since).
bool LinkWatch::sameSocket() const
{
    if (m_socket < 0)
        return false;
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    return ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&local), &length) == 0 && length == m_localLength
        && std::memcmp(&local, &m_local, length) == 0;
}

// Under m_mutex.
qint64 LinkWatch::silentFor() const
{
    tcp_info info{};
    socklen_t length = sizeof info;
    if (!sameSocket() || ::getsockopt(m_socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return -1;
    return info.tcpi_last_data_recv;
}

void LinkWatch::watch()
{
    using Clock = std::chrono::steady_clock;
    const auto silence = std::chrono::seconds(m_limits.silenceSeconds);
    // A wait is looked at a few times within the silence, so that it is
    // judged soon after the silence has passed.
    const auto period = std::max<Clock::duration>(std::chrono::milliseconds(100), silence / 4);
    quint64 seen = 0;
    Clock::time_point since;
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait_for(lock, period, [this] { return m_stopping.load(); });
        if (m_stopping)
            return;
        const quint64 waiting = m_waiting.load(std::memory_order_acquire);
        if (waiting == 0 || m_socket < 0 || cut() != Cut::None) {
            seen = 0;
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (waiting != seen) {
            seen = waiting;
            since = now;
            continue;
        }
        // Answers still arriving (a long list over a slow line) are no
        // silence, however long the wait.
        const qint64 silent = silentFor();
        if (now - since < silence || (silent >= 0 && silent < std::chrono::milliseconds(silence).count()))
            continue;
        const int pid = m_pid;
        lock.unlock();
        const Look found = look(pid);
        lock.lock();
        if (found == Look::Working || m_stopping) {
            // Looked at again after another silence.
            since = Clock::now();
            continue;
        }
        if (m_waiting.load(std::memory_order_acquire) != waiting || !sameSocket())
            continue;
        m_cut.store(found == Look::ServerAway ? Cut::ServerAway : Cut::AnswerLost, std::memory_order_release);
        ::shutdown(m_socket, SHUT_RDWR);
    }
}

LinkWatch::Look LinkWatch::look(int pid)
{
    const QDeadlineTimer deadline(std::chrono::seconds(m_limits.connectSeconds));
    PGconn *conn = connectWithin(m_connInfo, deadline, &m_stopping);
    if (!conn)
        return m_stopping ? Look::Working : Look::ServerAway;
    const auto finish = [conn](Look found) {
        PQfinish(conn);
        return found;
    };
    if (PQstatus(conn) != CONNECTION_OK) {
        // A server that refuses the second connection for a cause of its own
        // (too many clients, a password changed) is there and may still be
        // working for the first: looked at again later. One that is
        // starting up or shutting down, or none at all, is not.
        const QString state = refusalState(conn);
        return finish(state.isEmpty() || state.startsWith(u"57P0"_s) ? Look::ServerAway : Look::Working);
    }
    const QByteArray id = QByteArray::number(pid);
    const char *values[] = {id.constData()};
    if (!PQsendQueryParams(conn,
                           "select state, wait_event, extract(epoch from clock_timestamp()-state_change)::float8 "
                           "from pg_stat_activity where pid=$1::int",
                           1, nullptr, values, nullptr, nullptr, 0))
        return finish(Look::ServerAway);
    while (PQisBusy(conn)) {
        if (!waitFor(PQsocket(conn), POLLIN, deadline, &m_stopping) || !PQconsumeInput(conn))
            return finish(m_stopping ? Look::Working : Look::ServerAway);
    }
    Look found = Look::ServerAway;
    while (PGresult *result = PQgetResult(conn)) {
        if (PQresultStatus(result) == PGRES_TUPLES_OK) {
            if (PQntuples(result) == 0) {
                found = Look::AnswerLost;
            } else if (PQgetisnull(result, 0, 0)) {
                // Hidden from this user: nothing to judge by.
                found = Look::Working;
            } else {
                const QByteArray state = PQgetvalue(result, 0, 0);
                const QByteArray event = PQgetvalue(result, 0, 1);
                const double idle = QByteArray(PQgetvalue(result, 0, 2)).toDouble();
                if (state == "active")
                    found = event == "ClientWrite" ? Look::AnswerLost : Look::Working;
                else
                    found = idle >= kAnswerCrossingSeconds ? Look::AnswerLost : Look::Working;
            }
        } else {
            found = Look::Working;
        }
        PQclear(result);
    }
    return finish(found);
}
