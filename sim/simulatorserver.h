#pragma once

#include "chaos.h"
#include "warehouse.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace sim {

// The warehouse server on 127.0.0.1: DataSnap REST paths in, JSON envelopes out, one log line per request.
class SimulatorServer {
public:
    using LogSink = std::function<void(const std::string& line)>;

    // Without a sink the log goes to standard error.
    explicit SimulatorServer(WarehouseData data, LogSink log = {});
    ~SimulatorServer();
    SimulatorServer(const SimulatorServer&) = delete;
    SimulatorServer& operator=(const SimulatorServer&) = delete;

    // Binds 127.0.0.1:port, 0 for a free port, and returns the port; throws std::runtime_error.
    int bind(int port);
    // Serves on the bound port until stop().
    void listen();
    // Stops listening for a while, so that every connection is refused, as when the wireless drops; then
    // listens on the same port again. Also asked for over HTTP: GET /sim/queda/<milliseconds>.
    void dropNetwork(std::chrono::milliseconds duration);
    // The next `count` calls with `parameter` among their parameters are made, then their replies are
    // cut short, as when the wireless drops while the server answers. Also asked for over HTTP:
    // GET /sim/cortar/<count>/<parameter>.
    void cutRepliesTo(const QString& parameter, int count);
    // bind() and listen() on a thread of its own; returns once requests are being served.
    int start(int port = 0);
    void stop();

    int port() const { return port_; }

    // From now on, every method call waits a random 0..maxDelayMs before it is answered, and failRate of
    // them fail: status 500, or the connection dropped before or after the call is made (see Chaos).
    // Reproducible from the seed; 0, 0 turns it off. Also the --chaos option of coletor-sim.
    void setChaos(unsigned seed, double failRate, int maxDelayMs);
    // How many calls drew each kind of fault since setChaos(), by Chaos::Fault.
    std::array<int, Chaos::kFaultKinds> chaosCounts() const { return chaos_.counts(); }
    // How many times a read changed each label's state (see Warehouse::appliedChanges()).
    std::map<QString, int> appliedChanges() const { return warehouse_.appliedChanges(); }

private:
    bool takeReplyToCut(const QStringList& params);

    std::unique_ptr<httplib::Server> http_;
    Warehouse warehouse_;
    Chaos chaos_;
    LogSink log_;
    std::thread thread_;
    std::atomic<int> socket_{-1};
    std::atomic<bool> listenEnded_{false};
    int port_ = 0;
    std::mutex dropMutex_;
    std::condition_variable dropEnd_;
    std::chrono::milliseconds dropFor_{0};
    bool stopping_ = false;
    std::mutex cutMutex_;
    std::map<QString, int> repliesToCut_;
};

} // namespace sim
