/*
 * Puts an HTTP front on a Warehouse: a pre-routing handler takes each request, turns its target
 * into a method name and parameters, runs the call and sends back JSON. Two control paths order
 * faults on demand, a network outage or cut replies, while the chaos draw adds delays and failures
 * to ordinary calls. A port must be bound before it is served; start() does both on its own
 * thread, and stop() ends the loop and joins that thread. Handlers can run side by side, so the
 * outage state and the cut counts each have their own mutex.
 */
#include "simulatorserver.h"

#include "requesttarget.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <httplib.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace sim {

namespace {

// Debian builds cpp-httplib as a shared library with a listen backlog of 5, which drops connections when
// many label workers connect at once; listening again on the bound socket widens the queue.
constexpr int kBacklog = 512;

constexpr const char* kDropPath = "/sim/queda/";
constexpr const char* kCutPath = "/sim/cortar/";

void logToStandardError(const std::string& line) {
    // Requests are logged from several threads; one mutex shared by all calls keeps their lines
    // from mixing.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    std::fputs((line + '\n').c_str(), stderr);
    std::fflush(stderr);
}

std::string errorBody(const QString& message) {
    return QJsonDocument(QJsonObject{{"error", message}}).toJson(QJsonDocument::Compact).toStdString();
}

// The parameter that secretParameter() points at is masked: fsLogin with "u" and "p" is logged as
// GET fsLogin ["u","***"] 200. For other methods the index is -1, which no position equals, so
// their parameters appear in full.
std::string logLine(const std::string& httpMethod, const MethodRequest& request, int status) {
    QJsonArray params;
    const int secret = Warehouse::secretParameter(request.method);
    for (qsizetype i = 0; i < request.params.size(); ++i)
        params.append(i == secret ? QString("***") : request.params[i]);
    return httpMethod + ' ' + request.method.toStdString() + ' ' +
           QJsonDocument(params).toJson(QJsonDocument::Compact).toStdString() + ' ' + std::to_string(status);
}

// A target the simulator does not serve, as its log and its error reply show it: up to the method's
// name, since what follows may be a password sent to the wrong path.
std::string withoutParameters(const std::string& target) {
    const std::string classPath = "TSMExpedicao/";
    const size_t method = target.find(classPath);
    if (method == std::string::npos)
        return target.substr(0, target.find('/', 1)) + (target.find('/', 1) == std::string::npos ? "" : "/…");
    // The search starts after the class path, so the slash that ends it does not count:
    // "/x/TSMExpedicao/fsLogin/u/p" is cut to "/x/TSMExpedicao/fsLogin/…". A target that ends with
    // the method's name is shown whole.
    const size_t end = target.find_first_of("/?", method + classPath.size());
    return end == std::string::npos ? target : target.substr(0, end) + "/…";
}

// The reply's headers go out promising a body that never comes: the connection closes mid-reply, as
// when the wireless drops while the server answers.
void dropReply(httplib::Response& res) {
    res.status = 200;
    res.body.clear(); // a body would be sent instead of the provider
    // The length of 1024 goes into the headers; the provider then returns false without writing a
    // byte, which makes the library give up the reply and close the connection.
    res.set_content_provider(
        1024, "application/json; charset=utf-8",
        [](size_t /*offset*/, size_t /*length*/, httplib::DataSink& /*sink*/) { return false; });
}

} // namespace

SimulatorServer::SimulatorServer(WarehouseData data, LogSink log)
    : http_(std::make_unique<httplib::Server>())
    , warehouse_(std::move(data))
    , log_(log ? std::move(log) : LogSink(logToStandardError)) {
    http_->set_tcp_nodelay(true);
    // The library runs this on the new socket before binding it. SO_REUSEADDR lets listen() bind
    // the same port again after an outage, even with old connections still winding down, and the
    // saved descriptor is what bind() widens the backlog on.
    http_->set_socket_options([this](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        socket_ = sock;
    });
    // Every request passes here, whatever its method or path, so nothing reaches the library's router.
    http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // rfind with position 0 can only match at the start, so this is a prefix test.
        if (req.target.rfind(kDropPath, 0) == 0) {
            // atoi gives 0 for text that is not a number, so "/sim/queda/3000" starts a 3 second
            // outage and "/sim/queda/abc" gets 400.
            const int ms = std::atoi(req.target.c_str() + std::strlen(kDropPath));
            res.status = ms > 0 ? 200 : 400;
            res.set_content("{}", "application/json");
            log_(req.method + ' ' + req.target + ' ' + std::to_string(res.status));
            if (ms > 0)
                dropNetwork(std::chrono::milliseconds(ms));
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.target.rfind(kCutPath, 0) == 0) {
            // The order borrows the call parser: the -1 keeps the slash before the count, so
            // "/sim/cortar/2/123" is read as a method named "2" with the single parameter "123".
            const auto order =
                parseTarget("/datasnap/rest/TSMExpedicao" + req.target.substr(std::strlen(kCutPath) - 1));
            const int count = order && order->params.size() == 1 ? order->method.toInt() : 0;
            res.status = count > 0 ? 200 : 400;
            res.set_content("{}", "application/json");
            if (count > 0)
                cutRepliesTo(order->params.first(), count);
            log_(req.method + ' ' + req.target + ' ' + std::to_string(res.status));
            return httplib::Server::HandlerResponse::Handled;
        }
        const auto request = parseTarget(req.target);
        if (!request || req.method != "GET") {
            res.status = request ? 405 : 404;
            const std::string shown = withoutParameters(req.target);
            res.set_content(
                errorBody(QString("%1 %2: não atendido")
                              .arg(QString::fromStdString(req.method), QString::fromStdString(shown))),
                "application/json");
            log_(req.method + ' ' + shown + ' ' + std::to_string(res.status));
            return httplib::Server::HandlerResponse::Handled;
        }
        // Drawn only once the control paths and refused targets have returned, so those requests
        // do not use up draws from the seeded sequence.
        const Chaos::Draw chaos = chaos_.draw();
        if (chaos.delay.count() > 0)
            std::this_thread::sleep_for(chaos.delay);
        // Faults that must leave the warehouse untouched end the request here. DropAfterCalling
        // goes on, because its call has to take effect before the reply is lost.
        switch (chaos.fault) {
        case Chaos::Fault::ServerError:
            res.status = 500;
            res.set_content(errorBody("Falha simulada do servidor."), "application/json; charset=utf-8");
            log_(logLine(req.method, *request, res.status) + " (chaos: 500)");
            return httplib::Server::HandlerResponse::Handled;
        case Chaos::Fault::DropBeforeCalling:
            dropReply(res);
            log_(logLine(req.method, *request, 0) + " (chaos: dropped, not called)");
            return httplib::Server::HandlerResponse::Handled;
        case Chaos::Fault::None:
        case Chaos::Fault::DropAfterCalling:
            break;
        }
        try {
            const QJsonObject reply = warehouse_.call(request->method, request->params);
            res.status = 200;
            res.set_content(QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString(),
                            "application/json; charset=utf-8");
        } catch (const std::exception& e) {
            // DataSnap turns an exception in a server method into status 500 with the message.
            res.status = 500;
            res.set_content(errorBody(QString::fromUtf8(e.what())), "application/json; charset=utf-8");
        }
        // Tested after the call, so the change is already made when the reply is lost and the
        // client has to cope with a retry. A call that threw uses up a cut as well; one ended
        // earlier by chaos does not.
        if (takeReplyToCut(request->params)) {
            dropReply(res);
            log_(logLine(req.method, *request, res.status) + " (cut: called, reply dropped)");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (chaos.fault == Chaos::Fault::DropAfterCalling) {
            dropReply(res);
            log_(logLine(req.method, *request, res.status) + " (chaos: called, reply dropped)");
            return httplib::Server::HandlerResponse::Handled;
        }
        log_(logLine(req.method, *request, res.status));
        return httplib::Server::HandlerResponse::Handled;
    });
}

SimulatorServer::~SimulatorServer() {
    // Joins the serving thread before the members it uses are destroyed; destroying a std::thread
    // that is still joinable would end the program.
    stop();
}

void SimulatorServer::setChaos(unsigned seed, double failRate, int maxDelayMs) {
    chaos_.set(seed, failRate, maxDelayMs);
    log_("chaos: seed " + std::to_string(seed) + ", fail rate " + std::to_string(failRate) +
         ", delay up to " + std::to_string(maxDelayMs) + " ms");
}

int SimulatorServer::bind(int port) {
    if (port < 0 || port > 65535)
        throw std::runtime_error("port out of range: " + std::to_string(port));
    // For port 0 the number the system picked is stored back into port, so the code below sees the
    // real one.
    const bool bound = port == 0 ? (port = http_->bind_to_any_port("127.0.0.1")) > 0
                                 : http_->bind_to_port("127.0.0.1", port);
    if (!bound)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    ::listen(socket_, kBacklog);
    // Kept so that listen() can come back on the same port after an outage, even one the system
    // chose.
    port_ = port;
    return port_;
}

void SimulatorServer::listen() {
    for (;;) {
        // Blocks until http_->stop(), which both stop() and dropNetwork() call; the fields read
        // under the lock below tell which it was.
        http_->listen_after_bind();
        std::unique_lock lock(dropMutex_);
        // Taking the duration also clears it, so one order causes one outage and the next end of
        // serving is not mistaken for another.
        const std::chrono::milliseconds drop = std::exchange(dropFor_, std::chrono::milliseconds(0));
        if (stopping_ || drop.count() <= 0)
            return;
        // Nothing listens meanwhile: connections are refused.
        dropEnd_.wait_for(lock, drop, [this] { return stopping_; });
        if (stopping_)
            return;
        lock.unlock();
        bind(port_);
        log_("network back on port " + std::to_string(port_));
    }
}

void SimulatorServer::dropNetwork(std::chrono::milliseconds duration) {
    {
        // The duration must be set before http_->stop(): listen() reads it as soon as serving
        // ends, and would return for good if it found zero.
        const std::lock_guard lock(dropMutex_);
        dropFor_ = duration;
    }
    log_("network dropped for " + std::to_string(duration.count()) + " ms");
    http_->stop();
}

void SimulatorServer::cutRepliesTo(const QString& parameter, int count) {
    const std::lock_guard lock(cutMutex_);
    // A new order replaces what was left of the old one: 3 pending and then 1 leaves 1, and 0
    // cancels. The parameter is later compared as exact text, so "0123" and "123" are different
    // entries.
    repliesToCut_[parameter] = count;
}

bool SimulatorServer::takeReplyToCut(const QStringList& params) {
    const std::lock_guard lock(cutMutex_);
    for (const QString& p : params) {
        auto it = repliesToCut_.find(p);
        if (it != repliesToCut_.end() && it->second > 0) {
            // One call uses up one cut at most, even if several of its parameters have orders
            // pending. Entries that reach zero stay in the map and are passed over.
            --it->second;
            return true;
        }
    }
    return false;
}

int SimulatorServer::start(int port) {
    bind(port);
    // Cleared before the thread starts, since the wait below also ends on this flag; without it,
    // serving that ended at once would leave the caller spinning forever.
    listenEnded_ = false;
    thread_ = std::thread([this] {
        listen();
        listenEnded_ = true;
    });
    // stop() only ends a server that is already running: return once it is.
    while (!http_->is_running() && !listenEnded_)
        std::this_thread::yield();
    return port_;
}

void SimulatorServer::stop() {
    {
        const std::lock_guard lock(dropMutex_);
        // Set under the mutex that listen() holds while it checks and waits, so the wake-up below
        // cannot fall between the two and be lost.
        stopping_ = true;
    }
    dropEnd_.notify_all();
    http_->stop();
    // There is no thread to join when the caller ran listen() itself, or when the destructor
    // follows an explicit stop().
    if (thread_.joinable())
        thread_.join();
}

} // namespace sim
