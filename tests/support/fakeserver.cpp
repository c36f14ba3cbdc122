#include "fakeserver.h"

// Debian's cpp-httplib is a compiled library built with these switches; its classes only have the
// same layout here when they are on.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>
#include <sys/socket.h>

#include <QMap>
#include <QQueue>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

// Enough threads for many delayed answers at once (httplib's default is 8 on a small machine).
constexpr size_t serverThreads = 48;
constexpr int listenBacklog = 512;

// The packaged httplib is a compiled library whose listen backlog is fixed at 5, which drops
// connections when many workers connect at once. Listening again on the bound socket widens it.
class Server : public httplib::Server {
public:
    bool widenBacklog() { return ::listen(svr_sock_, listenBacklog) == 0; }
};

struct Answer {
    int status = 200;
    QByteArray body;
    int delayMs = 0;
    std::shared_ptr<ReplyGate::State> gate; // set for a held answer
};

struct Script {
    QQueue<Answer> queued;
    std::optional<Answer> standing;

    bool canAnswer() const { return !queued.isEmpty() || standing.has_value(); }
};

} // namespace

struct ReplyGate::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool released = false;
    bool cancelled = false; // the server is going away

    void arrive() {
        std::lock_guard lock(mutex);
        arrived = true;
    }

    // On a server thread: true once released, false when the server stops first.
    bool waitForRelease() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return released || cancelled; });
        return released && !cancelled;
    }

    void release() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }

    void cancel() {
        {
            std::lock_guard lock(mutex);
            cancelled = true;
        }
        changed.notify_all();
    }
};

ReplyGate::ReplyGate(std::shared_ptr<State> state)
    : s(std::move(state)) {}

void ReplyGate::release() {
    s->release();
}

bool ReplyGate::arrived() const {
    std::lock_guard lock(s->mutex);
    return s->arrived;
}

struct FakeServer::Impl {
    Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopped;
    mutable std::condition_variable requestArrived;
    bool stopping = false;
    QMap<QString, Script> scripts;
    QStringList paths;
    std::vector<std::shared_ptr<ReplyGate::State>> gates; // every gate handed out, to cancel at the end

    // Called with the mutex held.
    std::optional<Answer> answerFor(const QString& path) {
        auto chosen = scripts.end();
        auto exact = scripts.find(path);
        if (exact != scripts.end() && exact->canAnswer()) {
            chosen = exact;
        } else {
            for (auto it = scripts.begin(); it != scripts.end(); ++it) {
                if (it->canAnswer() && path.startsWith(it.key()) &&
                    (chosen == scripts.end() || it.key().size() > chosen.key().size()))
                    chosen = it;
            }
        }
        if (chosen == scripts.end())
            return std::nullopt;
        if (!chosen->queued.isEmpty())
            return chosen->queued.dequeue();
        return chosen->standing;
    }

    // The server is going away: drop the connection after the headers, so the client sees a broken
    // transfer rather than an answer nobody scripted.
    static void cutShort(httplib::Response& response) {
        response.set_chunked_content_provider("application/json",
                                              [](size_t, httplib::DataSink&) { return false; });
    }

    void handle(const httplib::Request& request, httplib::Response& response) {
        const QString path = QString::fromStdString(request.target);
        std::optional<Answer> answer;
        {
            // A request counts as arrived once its answer is chosen: a test that saw it arrive also
            // sees the gate it took.
            std::lock_guard lock(mutex);
            paths.append(path);
            answer = answerFor(path);
            if (answer && answer->gate)
                answer->gate->arrive();
        }
        requestArrived.notify_all();
        if (!answer) {
            response.status = 404;
            return;
        }
        if (answer->delayMs > 0) {
            std::unique_lock lock(mutex);
            if (stopped.wait_for(lock, std::chrono::milliseconds(answer->delayMs),
                                 [this] { return stopping; }))
                return cutShort(response);
        }
        if (answer->gate && !answer->gate->waitForRelease())
            return cutShort(response);
        response.status = answer->status;
        response.set_content(std::string(answer->body.constData(), size_t(answer->body.size())),
                             "application/json");
    }
};

FakeServer::FakeServer()
    : d(std::make_unique<Impl>()) {
    d->server.new_task_queue = [] { return new httplib::ThreadPool(serverThreads); };
    d->server.set_tcp_nodelay(true);
    d->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        d->handle(request, response);
    });
    d->port = d->server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0)
        throw std::runtime_error("FakeServer: cannot bind a port on 127.0.0.1");
    d->server.widenBacklog();
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so the destructor could not end it before then.
    while (!d->server.is_running())
        std::this_thread::yield();
}

FakeServer::~FakeServer() {
    std::vector<std::shared_ptr<ReplyGate::State>> gates;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
        gates = d->gates;
    }
    d->stopped.notify_all();
    for (const auto& gate : gates)
        gate->cancel();
    d->server.stop();
    d->thread.join();
}

int FakeServer::port() const {
    return d->port;
}

QByteArray FakeServer::baseUrl() const {
    return "http://127.0.0.1:" + QByteArray::number(d->port);
}

void FakeServer::reply(const QString& pathPrefixOrExact, int status, QByteArray body, int delayMs) {
    std::lock_guard lock(d->mutex);
    d->scripts[pathPrefixOrExact].standing = Answer{status, std::move(body), delayMs, nullptr};
}

void FakeServer::enqueueReply(const QString& pathPrefixOrExact, int status, QByteArray body, int delayMs) {
    std::lock_guard lock(d->mutex);
    d->scripts[pathPrefixOrExact].queued.enqueue(Answer{status, std::move(body), delayMs, nullptr});
}

ReplyGate FakeServer::holdReply(const QString& pathPrefixOrExact, int status, QByteArray body) {
    auto gate = std::make_shared<ReplyGate::State>();
    std::lock_guard lock(d->mutex);
    d->gates.push_back(gate);
    d->scripts[pathPrefixOrExact].queued.enqueue(Answer{status, std::move(body), 0, gate});
    return ReplyGate(gate);
}

void FakeServer::clearReplies() {
    std::lock_guard lock(d->mutex);
    d->scripts.clear();
}

QStringList FakeServer::paths() const {
    std::lock_guard lock(d->mutex);
    return d->paths;
}

int FakeServer::requestCount() const {
    std::lock_guard lock(d->mutex);
    return int(d->paths.size());
}

bool FakeServer::waitForRequests(int count, int timeoutMs) const {
    std::unique_lock lock(d->mutex);
    return d->requestArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [&] { return d->paths.size() >= count; });
}

void FakeServer::clearRequests() {
    std::lock_guard lock(d->mutex);
    d->paths.clear();
}

} // namespace testsupport
