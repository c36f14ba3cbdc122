#include "guithread.h"

#include "workerthread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>

namespace platform {

namespace {
std::atomic<bool> shuttingDown{false};
}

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
    std::exception_ptr failure;
    // The blocking connection releases the caller even when the event is destroyed unanswered (the
    // application object going away), so a worker can never be left waiting for ever.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&step, &failure] {
            if (shutdownRequested())
                return;
            try {
                step();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

void shutdownBackgroundWork(int timeoutMs)
{
    // httpGet polls this flag, so setting it is what aborts the transfers in flight.
    shuttingDown.store(true);
    if (QCoreApplication::instance() == nullptr || liveWorkerCount() == 0)
        return;

    // A nested loop (rather than bare processEvents) also runs the deferred deletes that free the
    // finished workers.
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
