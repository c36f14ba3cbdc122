#pragma once

#include <QByteArray>
#include <QList>

#include <memory>

namespace testsupport {

// A hostile HTTP server on 127.0.0.1 (any free port) written on plain sockets: it records each request
// line byte for byte (no library between the wire and the test folds slashes or resolves dots) and
// answers in ways a well-behaved server never would. Each connection runs on a thread of its own.
class RawHttpRecorder {
public:
    enum class Behaviour {
        Whole,      // status and body, then the connection closes
        CutMidBody, // the headers promise the body, half of it comes, the connection closes
        Silent,     // the request is read, nothing is ever sent
        Trickle,    // the headers promise a large body, then one byte every trickleMs, for ever
        NotHttp,    // a line that is not an HTTP reply, then the connection closes
    };

    RawHttpRecorder();
    ~RawHttpRecorder(); // closes every connection at once
    RawHttpRecorder(const RawHttpRecorder&) = delete;
    RawHttpRecorder& operator=(const RawHttpRecorder&) = delete;

    QByteArray baseUrl() const; // "http://127.0.0.1:PORT", "https://…" once useTls()

    // How requests whose request line contains `needle` are answered (the first rule that matches, in
    // the order given); requests matching none get the default, a whole 200 with "{}". A rule given a
    // number of times is used up after answering that many requests.
    void answer(const QByteArray& needle, Behaviour behaviour, int status = 200, QByteArray body = "{}",
                int times = -1);
    void answerByDefault(Behaviour behaviour, int status = 200, QByteArray body = "{}");
    void setTrickleInterval(int ms);

    // From now on every connection must first complete a TLS handshake with a freshly made self-signed
    // certificate, which no client trusts: each connection ends in the handshake.
    void useTls();

    QList<QByteArray> requestLines() const; // e.g. "GET /a/b HTTP/1.1", in arrival order
    int connectionCount() const;            // also those that never sent a request
    // Blocks until at least `count` connections have been accepted; false when timeoutMs passes first.
    bool waitForConnections(int count, int timeoutMs = 5000) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace testsupport
