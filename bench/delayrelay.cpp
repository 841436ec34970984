/*
 * Carries TCP connections to a server and delivers their bytes late by a fixed time. An acceptor
 * thread pairs each client socket with a new server socket in a Pipe, whose two Lanes carry
 * opposite directions. In a Lane, one thread reads and queues stamped chunks, and another waits
 * for each stamp and sends; the mutex guards the queue and the closed flag between them. Teardown
 * shuts sockets down first, because that is what ends the threads' blocking calls.
 */
#include "delayrelay.h"
#include "support/loopbacksocket.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// One direction of a connection: what was read, each chunk with the time it
// may be passed on.
class Lane {
public:
    Lane(int from, int to, std::chrono::microseconds delay) : m_from(from), m_to(to), m_delay(delay) {}

    void start()
    {
        m_reader = std::thread([this] { read(); });
        m_writer = std::thread([this] { write(); });
    }
    void join()
    {
        if (m_reader.joinable())
            m_reader.join();
        if (m_writer.joinable())
            m_writer.join();
    }

private:
    void read()
    {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(m_from, buffer, sizeof buffer);
            // Locked only after the blocking read returns, so an idle connection never keeps the
            // writer from the queue.
            std::lock_guard lock(m_mutex);
            if (n <= 0) {
                m_closed = true;
                m_ready.notify_one();
                return;
            }
            m_chunks.push_back({Clock::now() + m_delay, QByteArray(buffer, int(n))});
            m_ready.notify_one();
        }
    }
    void write()
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_closed || !m_chunks.empty(); });
            // Tested before m_closed matters: chunks still queued when the source ends are
            // delivered first, and only then is the end passed on.
            if (m_chunks.empty()) {
                // The other end closed: so does this one, towards the peer.
                shutdown(m_to, SHUT_WR);
                return;
            }
            auto [due, bytes] = std::move(m_chunks.front());
            m_chunks.pop_front();
            // Released before the sleep so the reader can go on stamping. Chunks read 1 ms apart
            // thus leave about 1 ms apart, instead of their delays adding up.
            lock.unlock();
            std::this_thread::sleep_until(due);
            for (qsizetype sent = 0; sent < bytes.size();) {
                // send may take only part of a chunk, hence the loop; MSG_NOSIGNAL turns a
                // vanished peer into an error instead of a SIGPIPE that would end the process.
                const ssize_t n = ::send(m_to, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
                if (n <= 0) {
                    shutdown(m_from, SHUT_RD);
                    return;
                }
                sent += n;
            }
        }
    }

    int m_from;
    int m_to;
    std::chrono::microseconds m_delay;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::pair<Clock::time_point, QByteArray>> m_chunks;
    bool m_closed = false;
    std::thread m_reader;
    std::thread m_writer;
};

} // namespace

struct DelayRelay::Pipe {
    int client;
    int server;
    Lane up;
    Lane down;

    Pipe(int c, int s, std::chrono::microseconds delay) : client(c), server(s), up(c, s, delay), down(s, c, delay) {}
    // Joins before closing, so no thread still uses a descriptor number that the system could hand
    // out again. A writer asleep on a chunk finishes that wait first.
    ~Pipe()
    {
        shutdown(client, SHUT_RDWR);
        shutdown(server, SHUT_RDWR);
        up.join();
        down.join();
        close(client);
        close(server);
    }
};

DelayRelay::DelayRelay(const QString &serverHost, int serverPort, std::chrono::microseconds oneWay)
    : m_host(serverHost), m_serverPort(serverPort), m_delay(oneWay)
{
    m_listener = loopback::listenOnFreePort(&m_port);
    m_acceptor = std::thread([this] { accept(); });
}

DelayRelay::~DelayRelay()
{
    // Set before the shutdown, so that the acceptor, woken by a failed accept, sees it and
    // returns.
    m_stopping = true;
    shutdown(m_listener, SHUT_RDWR);
    close(m_listener);
    m_acceptor.join();
    std::lock_guard lock(m_mutex);
    m_pipes.clear();
}

void DelayRelay::accept()
{
    while (!m_stopping) {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) {
            if (m_stopping)
                return;
            continue;
        }
        loopback::noDelay(client);
        const int server = loopback::connectTo(m_host, m_serverPort);
        if (server < 0) {
            close(client);
            continue;
        }
        auto pipe = std::make_shared<Pipe>(client, server, m_delay);
        // The threads hold their Lane's address; the Pipe stays put on the heap when its pointer
        // moves into m_pipes.
        pipe->up.start();
        pipe->down.start();
        std::lock_guard lock(m_mutex);
        m_pipes.push_back(std::move(pipe));
    }
}

std::chrono::microseconds benchDelay()
{
    bool ok = false;
    const double ms = qEnvironmentVariable("KORVAN_BENCH_DELAY_MS").toDouble(&ok);
    // Fractions survive to the microsecond: "0.5" gives 500. Unparsable, zero or negative values
    // give no delay.
    return ok && ms > 0 ? std::chrono::microseconds(qRound64(ms * 1000)) : std::chrono::microseconds(0);
}
