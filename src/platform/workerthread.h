#pragma once

#include <QThread>

#include <atomic>
#include <functional>

namespace platform {

// A short-lived background thread. It is created suspended, runs Execute() once when started, and
// frees itself on the GUI thread afterwards; nobody else deletes or stops it. Create it on the GUI thread.
class WorkerThread : public QThread {
    Q_OBJECT
public:
    WorkerThread();
    ~WorkerThread() override;

protected:
    // The body, on the worker thread. An escaping exception is swallowed here: it must never reach Qt.
    virtual void Execute() = 0;

    // Runs step on the GUI thread and waits for it; an exception thrown by step is rethrown here.
    void Synchronize(const std::function<void()>& step);

private:
    void run() final;

    std::atomic<bool> executeEnded_{false};
};

// Workers constructed and not yet destroyed.
int liveWorkerCount();

} // namespace platform
