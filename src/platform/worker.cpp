#include "worker.h"

#include "errorhandler.h"
#include "guithread.h"

#include <QRunnable>
#include <QThreadPool>

#include <atomic>
#include <exception>
#include <memory>

namespace platform {

namespace {

std::atomic<int> liveWorkers{0};

class WorkerPool : public QThreadPool {
public:
    WorkerPool() { setMaxThreadCount(maxWorkersInFlight); }
};

QThreadPool& pool() {
    static WorkerPool threads;
    return threads;
}

} // namespace

// What the pool runs and deletes: it owns its worker, so a worker dropped from the queue is freed too.
class WorkerTask : public QRunnable {
public:
    explicit WorkerTask(Worker* worker)
        : worker_(worker) {}
    void run() override {
        worker_->run();
        worker_.reset();
    }

private:
    std::unique_ptr<Worker> worker_;
};

int liveWorkerCount() {
    return liveWorkers.load();
}

void dropWaitingWorkers() {
    pool().clear();
}

Worker::Worker() {
    ++liveWorkers;
}

Worker::~Worker() {
    --liveWorkers;
}

void Worker::start() {
    // Same priority for every worker: the pool's queue keeps them in the order they were started.
    pool().start(new WorkerTask(this));
}

void Worker::Synchronize(const std::function<void()>& step) {
    runOnGuiThread(step);
}

void Worker::Queue(std::function<void()> step) {
    // A live worker until the step has run or been dropped: nobody sees the work done, and the program
    // does not end, before it has been handed over.
    struct Pending {
        Pending() { ++liveWorkers; }
        ~Pending() { --liveWorkers; }
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
    };
    postToGuiThread([step = std::move(step), pending = std::make_shared<Pending>()] { step(); });
}

void Worker::run() {
    logFailure("Worker ended by an uncaught exception", [this] { Execute(); });
}

} // namespace platform
