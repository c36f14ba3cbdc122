#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace testsupport {

// A held answer's handle, from FakeServer::holdReply(). Copies share one gate; letting every copy go
// does not release it (the server's end does).
class ReplyGate {
public:
    // Lets the answer go: at once to a request already waiting, else to the request that takes it.
    void release();
    // Whether a request has taken the answer (it is waiting, or was let through).
    bool arrived() const;

    struct State; // shared with the server, which waits on it

private:
    friend class FakeServer;
    explicit ReplyGate(std::shared_ptr<State> state);
    std::shared_ptr<State> s;
};

// A scripted HTTP server on 127.0.0.1 (any free port) running on its own threads. Answers GET requests
// from scripts matched on the request path as received (percent-encoding intact): an exact key first,
// else the longest key that is a prefix of the path; 404 with an empty body when nothing matches.
// Delayed and held answers do not hold up other requests.
class FakeServer {
public:
    FakeServer();
    ~FakeServer(); // stops at once; a delayed or held answer is dropped (its client sees a broken transfer)
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int port() const;
    QByteArray baseUrl() const; // "http://127.0.0.1:PORT"

    // The standing answer for a key; replaces an earlier one for the same key.
    void reply(const QString& pathPrefixOrExact, int status, QByteArray body, int delayMs = 0);
    // One-off answers for a key, used in order before its standing answer.
    void enqueueReply(const QString& pathPrefixOrExact, int status, QByteArray body, int delayMs = 0);
    // A one-off answer, queued like enqueueReply(), that is not sent until the gate is released: its
    // request is recorded on arrival and then waits. Lets a test decide the order replies arrive in.
    ReplyGate holdReply(const QString& pathPrefixOrExact, int status, QByteArray body);
    void clearReplies();

    QStringList paths() const; // every request path, in arrival order
    int requestCount() const;
    // Blocks until at least `count` requests have arrived since the last clearRequests(); false when
    // timeoutMs passes first.
    bool waitForRequests(int count, int timeoutMs = 5000) const;
    void clearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace testsupport
