#include "workerthread.h"

#include "guithread.h"

#include <QDebug>

#include <atomic>
#include <exception>

namespace platform {

namespace {
std::atomic<int> liveWorkers{0};
}

int liveWorkerCount()
{
    return liveWorkers.load();
}

WorkerThread::WorkerThread()
{
    ++liveWorkers;
    // The thread object lives on the GUI thread, so the deferred delete runs there.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

WorkerThread::~WorkerThread()
{
    // finished() is emitted just before the thread really ends; wait out that last stretch.
    wait();
    // Pairs with the store at the end of run(): everything the body wrote is visible here (also to
    // ThreadSanitizer, which cannot see Qt's own synchronisation).
    executeEnded_.load(std::memory_order_acquire);
    --liveWorkers;
}

void WorkerThread::Synchronize(const std::function<void()>& step)
{
    runOnGuiThread(step);
}

void WorkerThread::run()
{
    try {
        Execute();
    } catch (const std::exception& e) {
        qWarning("Worker ended by an uncaught exception: %s", e.what());
    } catch (...) {
        qWarning("Worker ended by an uncaught exception of unknown type");
    }
    executeEnded_.store(true, std::memory_order_release);
}

} // namespace platform
