#include "guithread.h"

#include "errorhandler.h"
#include "worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

namespace {
std::atomic<bool> shuttingDown{false};

// GUI thread only: how many waits of runKeepingGuiAlive are running, and the hand-overs that arrived
// meanwhile, delivered once the outermost wait has ended.
int guiWaits = 0;
QList<std::function<void()>> deferredSteps;

void deliverOnGuiThread(std::function<void()> step) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [step = std::move(step)] {
            if (guiWaits > 0)
                deferredSteps.append(step);
            else
                step();
        },
        Qt::QueuedConnection);
}

// While the GUI thread waits, the screen paints and timers run, but nothing the operator does is
// acted on, and no window closes.
class InputHold : public QObject {
public:
    bool inputDropped = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            inputDropped = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

// One step handed to the GUI thread, and the caller waiting for it. Standard-library primitives rather
// than a blocking queued connection, so that ThreadSanitizer sees the hand-over.
struct HandOver {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;

    void finish(std::exception_ptr error = {}) {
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
    ~Releaser() {
        if (handOver)
            handOver->finish();
    }
};

} // namespace

bool isGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

bool shutdownRequested() {
    return shuttingDown.load();
}

void runOnGuiThread(const std::function<void()>& step) {
    if (shutdownRequested())
        return;
    if (isGuiThread()) {
        step();
        return;
    }
    auto handOver = std::make_shared<HandOver>();
    auto releaser = std::shared_ptr<Releaser>(new Releaser{handOver});
    deliverOnGuiThread([&step, handOver, releaser] {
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
    });
    releaser.reset();

    std::unique_lock lock(handOver->mutex);
    handOver->finished.wait(lock, [&] { return handOver->done; });
    if (std::exception_ptr failure = std::move(handOver->failure))
        std::rethrow_exception(failure);
}

void postToGuiThread(std::function<void()> step) {
    deliverOnGuiThread([step = std::move(step)] {
        if (!shutdownRequested())
            logFailure("A step handed to the GUI thread failed", step);
    });
}

bool runKeepingGuiAlive(const std::function<void()>& work) {
    if (!isGuiThread() || QCoreApplication::instance() == nullptr) {
        work();
        return false;
    }

    InputHold hold;
    QCoreApplication::instance()->installEventFilter(&hold);
    ++guiWaits;
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread helper([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    helper.join();
    --guiWaits;
    QCoreApplication::instance()->removeEventFilter(&hold);

    if (guiWaits == 0) {
        const QList<std::function<void()>> steps = std::exchange(deferredSteps, {});
        for (const std::function<void()>& step : steps)
            deliverOnGuiThread(step);
    }
    if (failure)
        std::rethrow_exception(failure);
    return hold.inputDropped;
}

void shutdownBackgroundWork(int timeoutMs) {
    // httpGet polls this flag, so setting it is what aborts the transfers in flight.
    shuttingDown.store(true);
    dropWaitingWorkers();
    // Dropping them releases their workers, as a hand-over arriving from now on is dropped.
    deferredSteps.clear();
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
