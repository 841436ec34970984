#pragma once

// A relay between the program and the test server that fails the way a
// network does, on cue: it listens on 127.0.0.1 at a port of its own and
// connects every connection made to it on to the server, passing the bytes
// of both directions as they come, until told otherwise:
//  - cutAt(bytes, When::AfterAnswer): the first message from a client that
//    holds `bytes` (a "COMMIT", a value of a statement) goes on to the
//    server; the server's answer to it is dropped as it arrives, and both
//    sides of that connection are closed: the server did what it was asked,
//    and the program never hears of it.
//  - cutAt(bytes, When::BeforeSending): that message is dropped and both
//    sides are closed: the server never saw it.
//  - cutAt(bytes, When::Freeze): that message is held and the relay freezes
//    as freeze() does, just as it was to pass it on.
//  - freeze(): a host or network that stops: nothing is passed on and
//    nothing more is read on any connection, nor on one made meanwhile
//    (the relay's kernel still accepts it and acknowledges what it is sent,
//    as a tunnel whose far side died does). freezeExisting() stops the
//    connections there are now and lets new ones through.
//  - thaw(): the frozen connections are closed, as the far side of a
//    network that comes back knows none of them; new ones pass again.
// The client side of a connection is the program's; the server is the
// server named at construction.

#include "platform/db/db.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TestRelay {
public:
    enum class When { BeforeSending, AfterAnswer, Freeze };

    // Starts listening; throws std::runtime_error when it cannot.
    TestRelay(const QString &serverHost, int serverPort);
    ~TestRelay();
    TestRelay(const TestRelay &) = delete;
    TestRelay &operator=(const TestRelay &) = delete;

    int port() const { return m_port; }

    // One cut, at the next client message holding `bytes`.
    void cutAt(const QByteArray &bytes, When when);
    // How many cuts were made.
    int cuts() const { return m_cuts.load(); }

    void freeze();
    void freezeExisting();
    void thaw();

private:
    struct Pipe;
    void accept();
    void pass(const std::shared_ptr<Pipe> &pipe, bool up);
    // Under m_mutex: whether `pipe` may pass bytes now; waits while it is frozen.
    bool waitWhileFrozen(std::unique_lock<std::mutex> &lock, Pipe &pipe);

    QString m_host;
    int m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_cuts{0};
    std::thread m_acceptor;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::shared_ptr<Pipe>> m_pipes;
    std::vector<std::thread> m_lanes;
    bool m_frozen = false;
    QByteArray m_cutBytes;
    When m_cutWhen = When::AfterAnswer;
};

// The text of the driver's COMMIT as it travels: a cut at it meets the
// COMMIT of a Transaction and nothing else.
inline const QByteArray kCommitBytes("COMMIT\0", 7);

// Limits short enough for a test; the program's own are tens of seconds.
LinkLimits shortLinkLimits();

// A connection to the database of `server` through `relay`, with
// shortLinkLimits(): a workstation on the relay's network.
std::unique_ptr<Db> openThrough(const TestRelay &relay, const PgParams &server);

// `Fixture` (a database test with a data module `dm`) whose data module's
// connection goes through a TestRelay: the workstation on a network that
// fails on cue. Instantiated on the server only.
template <class Fixture>
class OverRelay : public Fixture {
protected:
    void attach() override
    {
        const PgParams server = this->testDb().pgParams();
        relay = std::make_unique<TestRelay>(server.host, server.port);
        relayed = openThrough(*relay, server);
        this->dm.use(*relayed);
    }
    void TearDown() override
    {
        Fixture::TearDown();
        relayed.reset();
        relay.reset();
    }

    std::unique_ptr<TestRelay> relay;
    std::unique_ptr<Db> relayed;
};
