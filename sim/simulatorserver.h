#pragma once

#include "warehouse.h"

#include <atomic>
#include <functional>
#include <memory>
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
    // bind() and listen() on a thread of its own; returns once requests are being served.
    int start(int port = 0);
    void stop();

    int port() const { return port_; }

private:
    std::unique_ptr<httplib::Server> http_;
    Warehouse warehouse_;
    LogSink log_;
    std::thread thread_;
    std::atomic<int> socket_{-1};
    std::atomic<bool> listenEnded_{false};
    int port_ = 0;
};

} // namespace sim
