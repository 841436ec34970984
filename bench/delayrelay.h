#pragma once

// A relay between a client and a TCP server that holds every chunk of bytes
// it reads, in each direction, for a set delay before passing it on: what a
// network with that one-way latency does to the program's round trips. It
// listens on 127.0.0.1 at a port of its own; every connection made to it is
// connected on to the server. Each direction of each connection has a reader
// thread that stamps what it reads and a writer thread that passes it on
// when its time has come, so a slow reader never holds up the other side.

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DelayRelay {
public:
    // Starts listening; throws std::runtime_error when it cannot.
    DelayRelay(const QString &serverHost, int serverPort, std::chrono::microseconds oneWay);
    ~DelayRelay();
    DelayRelay(const DelayRelay &) = delete;
    DelayRelay &operator=(const DelayRelay &) = delete;

    // The port clients connect to, on 127.0.0.1.
    int port() const { return m_port; }
    std::chrono::microseconds delay() const { return m_delay; }

private:
    struct Pipe;
    void accept();

    QString m_host;
    int m_serverPort;
    std::chrono::microseconds m_delay;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Pipe>> m_pipes;
};

// The one-way delay the benchmarks put between the program and the server:
// KORVAN_BENCH_DELAY_MS (e.g. "0.5"); zero when unset.
std::chrono::microseconds benchDelay();
