#include "guithread.h"

#include "worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace platform {

namespace {
std::atomic<bool> shuttingDown{false};


// One step handed to the GUI thread, and the caller waiting for it. Standard-library primitives rather
// than a blocking queued connection, so that ThreadSanitizer sees the hand-over.
struct HandOver {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;

    void finish(std::exception_ptr error = {})
    {
        std::lock_guard lock(mutex);
        if (done)
            return;
        failure = std::move(error);
        done = true;
        finished.notify_all();
    }
};

// Lives in the queued call; if the call is destroyed without running (the application object going
// away), this still releases the waiting caller.
struct Releaser {
    std::shared_ptr<HandOver> handOver;
    ~Releaser()
    {
        if (handOver)
            handOver->finish();
    }
};

} // namespace

bool isGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

bool shutdownRequested()
{
    return shuttingDown.load();
}

void runOnGuiThread(const std::function<void()>& step)
{
    if (shutdownRequested())
        return;
    if (isGuiThread()) {
        step();
        return;
    }
    auto handOver = std::make_shared<HandOver>();
    auto releaser = std::shared_ptr<Releaser>(new Releaser{handOver});
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&step, handOver, releaser] {
            if (shutdownRequested())
                return;
            std::exception_ptr failure;
            try {
                step();
            } catch (...) {
                failure = std::current_exception();
            }
            // Handed over only once the handler has been left, so the exception is the caller's alone.
            handOver->finish(std::move(failure));
        },
        Qt::QueuedConnection);
    releaser.reset();

    std::unique_lock lock(handOver->mutex);
    handOver->finished.wait(lock, [&] { return handOver->done; });
    if (std::exception_ptr failure = std::move(handOver->failure))
        std::rethrow_exception(failure);
}

void shutdownBackgroundWork(int timeoutMs)
{
    // httpGet polls this flag, so setting it is what aborts the transfers in flight.
    shuttingDown.store(true);
    dropWaitingWorkers();
    if (QCoreApplication::instance() == nullptr || liveWorkerCount() == 0)
        return;

    // The GUI thread must keep answering: workers blocked in a hand-over are released by its being dropped.
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (liveWorkerCount() == 0 || elapsed.hasExpired(timeoutMs))
            loop.quit();
    });
    poll.start();
    loop.exec();
}

} // namespace platform
