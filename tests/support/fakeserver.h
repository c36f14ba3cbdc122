#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace testsupport {

// A scripted HTTP server on 127.0.0.1 (any free port) running on its own threads. Answers GET requests
// from scripts matched on the request path as received (percent-encoding intact): an exact key first,
// else the longest key that is a prefix of the path; 404 with an empty body when nothing matches.
// Delayed answers do not hold up other requests.
class FakeServer {
public:
    FakeServer();
    ~FakeServer(); // stops at once, cutting short any delayed answer
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int port() const;
    QByteArray baseUrl() const; // "http://127.0.0.1:PORT"

    // The standing answer for a key; replaces an earlier one for the same key.
    void reply(const QString& pathPrefixOrExact, int status, QByteArray body, int delayMs = 0);
    // One-off answers for a key, used in order before its standing answer.
    void enqueueReply(const QString& pathPrefixOrExact, int status, QByteArray body, int delayMs = 0);
    void clearReplies();

    QStringList paths() const; // every request path, in arrival order
    int requestCount() const;
    void clearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace testsupport
