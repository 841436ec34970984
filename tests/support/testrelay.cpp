/*
 * Forwards TCP bytes between clients and one server: an acceptor thread pairs each client socket
 * with a server socket in a Pipe, and two lane threads per pipe copy one direction each. Lanes
 * read and send without m_mutex but decide under it, so a cut, freeze or thaw takes effect between
 * a read and its send. The sockets of a pipe are only shut down while lanes run; the destructor
 * closes their descriptors after joining the threads.
 */
#include "testrelay.h"
#include "loopbacksocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// How much of a client's stream is kept to find a cut's bytes across reads.
constexpr qsizetype kKeptTail = 256;

} // namespace

struct TestRelay::Pipe {
    int client = -1;
    // Stays -1 for a connection accepted during a freeze, which gets no lanes.
    int server = -1;
    // Under the relay's mutex.
    bool frozen = false;
    bool closed = false;
    // The server's next bytes are dropped and the pipe closed.
    bool dropAnswer = false;
    // The end of the client's stream so far, so that bytes split over two reads, "COM" and then
    // "MIT", are still found.
    QByteArray upTail;

    // Call with the relay's mutex held. The shutdown wakes lanes blocked in read() but keeps the
    // descriptors reserved, so no new socket can take their numbers under a running lane.
    void close()
    {
        if (closed)
            return;
        closed = true;
        shutdown(client, SHUT_RDWR);
        if (server >= 0)
            shutdown(server, SHUT_RDWR);
    }
};

TestRelay::TestRelay(const QString &serverHost, int serverPort)
    : m_host(serverHost)
    , m_serverPort(serverPort)
{
    m_listener = loopback::listenOnFreePort(&m_port);
    m_acceptor = std::thread([this] { accept(); });
}

TestRelay::~TestRelay()
{
    // Set before the shutdown, so that the acceptor it wakes sees the flag and leaves its loop.
    m_stopping = true;
    shutdown(m_listener, SHUT_RDWR);
    close(m_listener);
    // Only the acceptor adds pipes and lanes, so both lists are fixed after this join.
    m_acceptor.join();
    {
        std::lock_guard lock(m_mutex);
        for (const auto &pipe : m_pipes)
            pipe->close();
    }
    m_changed.notify_all();
    for (std::thread &lane : m_lanes)
        lane.join();
    for (const auto &pipe : m_pipes) {
        close(pipe->client);
        if (pipe->server >= 0)
            close(pipe->server);
    }
}

void TestRelay::cutAt(const QByteArray &bytes, When when)
{
    std::lock_guard lock(m_mutex);
    m_cutBytes = bytes;
    m_cutWhen = when;
}

void TestRelay::freeze()
{
    std::lock_guard lock(m_mutex);
    // accept() checks this under the same lock, so a connection is either in m_pipes by now or
    // frozen on arrival.
    m_frozen = true;
    for (const auto &pipe : m_pipes)
        pipe->frozen = true;
}

void TestRelay::freezeExisting()
{
    std::lock_guard lock(m_mutex);
    for (const auto &pipe : m_pipes)
        pipe->frozen = true;
}

void TestRelay::thaw()
{
    {
        std::lock_guard lock(m_mutex);
        m_frozen = false;
        for (const auto &pipe : m_pipes) {
            // A lane waiting on this pipe wakes to find it closed and drops the chunk it holds.
            if (pipe->frozen)
                pipe->close();
            pipe->frozen = false;
        }
    }
    m_changed.notify_all();
}

void TestRelay::accept()
{
    while (!m_stopping) {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) {
            if (m_stopping)
                return;
            continue;
        }
        auto pipe = std::make_shared<Pipe>();
        pipe->client = client;
        std::lock_guard lock(m_mutex);
        if (m_frozen) {
            // A stopped host: the connection is there, nothing answers on it.
            pipe->frozen = true;
            m_pipes.push_back(std::move(pipe));
            continue;
        }
        pipe->server = loopback::connectTo(m_host, m_serverPort);
        if (pipe->server < 0) {
            close(client);
            continue;
        }
        m_pipes.push_back(pipe);
        m_lanes.emplace_back([this, pipe] { pass(pipe, true); });
        m_lanes.emplace_back([this, pipe] { pass(pipe, false); });
    }
}

bool TestRelay::waitWhileFrozen(std::unique_lock<std::mutex> &lock, Pipe &pipe)
{
    m_changed.wait(lock, [&] { return !pipe.frozen || pipe.closed || m_stopping; });
    return !pipe.closed && !m_stopping;
}

void TestRelay::pass(const std::shared_ptr<Pipe> &pipe, bool up)
{
    const int from = up ? pipe->client : pipe->server;
    const int to = up ? pipe->server : pipe->client;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        std::unique_lock lock(m_mutex);
        // A frozen pipe passes nothing on, not even its end.
        if (!waitWhileFrozen(lock, *pipe))
            return;
        if (n <= 0) {
            // The other end closed: so does this one, towards the peer.
            shutdown(to, SHUT_WR);
            return;
        }
        const QByteArray chunk(buffer, int(n));
        if (up) {
            const QByteArray seen = pipe->upTail + chunk;
            pipe->upTail = seen.right(kKeptTail);
            if (!m_cutBytes.isEmpty() && seen.contains(m_cutBytes)) {
                m_cutBytes.clear();
                ++m_cuts;
                if (m_cutWhen == When::BeforeSending) {
                    pipe->close();
                    return;
                }
                if (m_cutWhen == When::Freeze) {
                    m_frozen = true;
                    for (const auto &each : m_pipes)
                        each->frozen = true;
                    // The message is held until the thaw, which drops it.
                    waitWhileFrozen(lock, *pipe);
                    return;
                }
                // Set before the chunk is sent, so the answer cannot slip past the other lane.
                pipe->dropAnswer = true;
            }
        } else if (pipe->dropAnswer) {
            pipe->close();
            return;
        }
        // send() can block on a full socket, and holding the mutex meanwhile would stall the other
        // lanes and freeze().
        lock.unlock();
        for (qsizetype sent = 0; sent < chunk.size();) {
            // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that
            // would end the test program.
            const ssize_t w = ::send(to, chunk.constData() + sent, size_t(chunk.size() - sent), MSG_NOSIGNAL);
            if (w <= 0) {
                std::lock_guard closing(m_mutex);
                pipe->close();
                return;
            }
            sent += w;
        }
    }
}

// One idle second and two probes a second apart give 3 seconds, the same as unacknowledgedSeconds.
LinkLimits shortLinkLimits()
{
    LinkLimits limits;
    limits.connectSeconds = 2;
    limits.keepaliveIdleSeconds = 1;
    limits.keepaliveIntervalSeconds = 1;
    limits.keepaliveCount = 2;
    limits.unacknowledgedSeconds = 3;
    limits.silenceSeconds = 2;
    return limits;
}

// Everything in `server` but host, port and limits is carried over. The connection cannot outlast
// `relay`, whose destructor shuts down every pipe.
std::unique_ptr<Db> openThrough(const TestRelay &relay, const PgParams &server)
{
    PgParams through = server;
    through.host = QStringLiteral("127.0.0.1");
    through.port = relay.port();
    through.limits = shortLinkLimits();
    return Db::openPostgres(through);
}
