#include "rawhttprecorder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

struct Rule {
    QByteArray needle;
    RawHttpRecorder::Behaviour behaviour;
    int status;
    QByteArray body;
    int timesLeft; // -1: for ever
};

void sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

QByteArray head(int status, qsizetype contentLength) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Whatever\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(contentLength) + "\r\nConnection: close\r\n\r\n";
}

// A self-signed certificate for 127.0.0.1, made afresh: nothing secret is kept in the tree.
struct SelfSignedTls {
    SSL_CTX* context = nullptr;

    SelfSignedTls() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        X509_sign(certificate, key, EVP_sha256());
        context = SSL_CTX_new(TLS_server_method());
        const bool ready = key != nullptr && context != nullptr &&
                           SSL_CTX_use_certificate(context, certificate) == 1 &&
                           SSL_CTX_use_PrivateKey(context, key) == 1;
        X509_free(certificate);
        EVP_PKEY_free(key);
        if (!ready)
            throw std::runtime_error("RawHttpRecorder: cannot make a TLS certificate");
    }
    ~SelfSignedTls() { SSL_CTX_free(context); }
};

} // namespace

struct RawHttpRecorder::Impl {
    int listener = -1;
    int port = 0;
    std::thread acceptor;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::vector<Rule> rules;
    Rule fallback{{}, Behaviour::Whole, 200, "{}", -1};
    int trickleMs = 200;
    std::unique_ptr<SelfSignedTls> tls;
    QList<QByteArray> requestLines;
    int connections = 0;
    std::set<int> open;
    std::vector<std::thread> handlers;

    Rule takeRule(const QByteArray& requestLine) {
        std::lock_guard lock(mutex);
        for (Rule& rule : rules) {
            if (rule.timesLeft != 0 && requestLine.contains(rule.needle)) {
                if (rule.timesLeft > 0)
                    --rule.timesLeft;
                return rule;
            }
        }
        return fallback;
    }

    // Until the blank line that ends the request's head; empty when the client went away first.
    static QByteArray readHead(int fd) {
        QByteArray received;
        char buffer[4096];
        while (!received.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return {};
            received.append(buffer, n);
        }
        return received;
    }

    // Waits for ms, or less when the recorder stops; false once it is stopping.
    bool pause(int ms) {
        std::unique_lock lock(mutex);
        return !changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    void serve(int fd) {
        SSL_CTX* context = nullptr;
        {
            std::lock_guard lock(mutex);
            context = tls ? tls->context : nullptr;
        }
        if (context != nullptr) {
            // The client refuses the certificate, so the handshake is all there is.
            SSL* session = SSL_new(context);
            SSL_set_fd(session, fd);
            SSL_accept(session);
            SSL_free(session);
            return;
        }
        const QByteArray received = readHead(fd);
        if (received.isEmpty())
            return;
        const QByteArray requestLine = received.left(received.indexOf("\r\n"));
        {
            std::lock_guard lock(mutex);
            requestLines.append(requestLine);
        }
        changed.notify_all();
        const Rule rule = takeRule(requestLine);
        switch (rule.behaviour) {
        case Behaviour::Whole:
            sendAll(fd, head(rule.status, rule.body.size()) + rule.body);
            break;
        case Behaviour::CutMidBody:
            sendAll(fd, head(rule.status, rule.body.size()) + rule.body.left(rule.body.size() / 2));
            break;
        case Behaviour::Silent: {
            char byte;
            while (::recv(fd, &byte, 1, 0) > 0) {
            }
            break;
        }
        case Behaviour::Trickle: {
            sendAll(fd, head(rule.status, 1000000));
            int interval = 0;
            {
                std::lock_guard lock(mutex);
                interval = trickleMs;
            }
            while (pause(interval) && ::send(fd, " ", 1, MSG_NOSIGNAL) == 1) {
            }
            break;
        }
        case Behaviour::NotHttp:
            sendAll(fd, "this is not an HTTP reply\r\n\r\n");
            break;
        }
    }

    void acceptLoop() {
        for (;;) {
            const int fd = ::accept(listener, nullptr, nullptr);
            std::lock_guard lock(mutex);
            if (fd < 0 || stopping) {
                if (fd >= 0)
                    ::close(fd);
                return;
            }
            ++connections;
            open.insert(fd);
            handlers.emplace_back([this, fd] {
                serve(fd);
                {
                    std::lock_guard lock(mutex);
                    open.erase(fd);
                }
                ::close(fd);
            });
            changed.notify_all();
        }
    }
};

RawHttpRecorder::RawHttpRecorder()
    : d(std::make_unique<Impl>()) {
    d->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (d->listener < 0 || ::bind(d->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(d->listener, 128) != 0 ||
        ::getsockname(d->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("RawHttpRecorder: cannot listen on 127.0.0.1");
    d->port = ntohs(address.sin_port);
    d->acceptor = std::thread([this] { d->acceptLoop(); });
}

RawHttpRecorder::~RawHttpRecorder() {
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
        // Wakes every blocked accept, recv and TLS handshake.
        for (int fd : d->open)
            ::shutdown(fd, SHUT_RDWR);
    }
    d->changed.notify_all();
    ::shutdown(d->listener, SHUT_RDWR);
    d->acceptor.join();
    ::close(d->listener);
    for (std::thread& handler : d->handlers)
        handler.join();
}

QByteArray RawHttpRecorder::baseUrl() const {
    std::lock_guard lock(d->mutex);
    return (d->tls ? "https" : "http") + QByteArray("://127.0.0.1:") + QByteArray::number(d->port);
}

void RawHttpRecorder::answer(const QByteArray& needle, Behaviour behaviour, int status, QByteArray body,
                             int times) {
    std::lock_guard lock(d->mutex);
    d->rules.push_back({needle, behaviour, status, std::move(body), times});
}

void RawHttpRecorder::answerByDefault(Behaviour behaviour, int status, QByteArray body) {
    std::lock_guard lock(d->mutex);
    d->fallback = {{}, behaviour, status, std::move(body), -1};
}

void RawHttpRecorder::setTrickleInterval(int ms) {
    std::lock_guard lock(d->mutex);
    d->trickleMs = ms;
}

void RawHttpRecorder::useTls() {
    auto tls = std::make_unique<SelfSignedTls>();
    std::lock_guard lock(d->mutex);
    d->tls = std::move(tls);
}

QList<QByteArray> RawHttpRecorder::requestLines() const {
    std::lock_guard lock(d->mutex);
    return d->requestLines;
}

int RawHttpRecorder::connectionCount() const {
    std::lock_guard lock(d->mutex);
    return d->connections;
}

bool RawHttpRecorder::waitForConnections(int count, int timeoutMs) const {
    std::unique_lock lock(d->mutex);
    return d->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&] { return d->connections >= count; });
}

} // namespace testsupport
