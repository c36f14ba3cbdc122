#pragma once

#include <functional>

namespace platform {

// How many workers run at once; the others wait their turn in the order they were started. Each one
// holds a thread and a connection while it waits on the network, so a burst of scans must not open
// one of each per read.
constexpr int maxWorkersInFlight = 8;

// A short background task. It is created suspended; start() hands it to the shared pool of worker
// threads, which runs Execute() once on one of its threads and then frees the worker; nobody else
// deletes or stops it. Create and start it on the GUI thread.
class Worker {
public:
    Worker();
    virtual ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The pool owns the worker from here on.
    void start();

protected:
    // The body, on a worker thread. An escaping exception is logged and swallowed: it must never reach Qt.
    virtual void Execute() = 0;

    // Runs step on the GUI thread and waits for it; an exception thrown by step is rethrown here.
    void Synchronize(const std::function<void()>& step);
    // Hands step to the GUI thread without waiting for it, as a worker's last step: its thread and its
    // place among the workers in flight are free at once. It counts as a live worker until step has run
    // (or been dropped at program end); an exception thrown by step is logged.
    void Queue(std::function<void()> step);

private:
    friend class WorkerTask;
    void run();
};

// Workers constructed and not yet freed: running, waiting their turn, or not yet started.
int liveWorkerCount();

// Frees the workers still waiting their turn without running them (at program end).
void dropWaitingWorkers();

} // namespace platform
