// Shutdown is one-way for the whole process, so it has a test program of its own.
#include "worker.h"

#include "fakeserver.h"
#include "guithread.h"
#include "httpget.h"
#include "lambdaworker.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using testsupport::LambdaWorker;

namespace {

// What the workers saw; shared so that it outlives them whatever happens.
struct Observed {
    std::atomic<bool> transferOk{true};
    std::atomic<bool> transferReturned{false};
    std::atomic<bool> aboutToSynchronize{false};
    std::atomic<bool> stepRan{false};
    std::atomic<bool> synchronizeReturned{false};
    std::atomic<int> waitingRan{0};
};

} // namespace

class TestShutdown : public QObject {
    Q_OBJECT

private slots:
    void shutdownAbortsTransfersAndDropsHandOvers();
};

void TestShutdown::shutdownAbortsTransfersAndDropsHandOvers() {
    testsupport::FakeServer server;
    server.reply("/slow", 200, "{}", 30000);
    auto seen = std::make_shared<Observed>();

    // One worker blocked in a transfer whose reply is 30 s away...
    const QByteArray url = server.baseUrl() + "/slow";
    (new LambdaWorker([seen, url](LambdaWorker& self) {
        const platform::HttpResult result = platform::httpGet(url);
        seen->transferOk = result.transferOk;
        seen->transferReturned = true;
        self.Synchronize([seen] { seen->stepRan = true; });
    }))->start();
    QTRY_COMPARE(server.requestCount(), 1);

    // ...and one handing a step over while the GUI thread is busy (here: not running its loop).
    (new LambdaWorker([seen](LambdaWorker& self) {
        seen->aboutToSynchronize = true;
        self.Synchronize([seen] { seen->stepRan = true; });
        seen->synchronizeReturned = true;
    }))->start();
    while (!seen->aboutToSynchronize)
        std::this_thread::yield();

    // The pool's other threads blocked in transfers too, and more workers waiting their turn behind them.
    const int othersInFlight = platform::maxWorkersInFlight - 2;
    for (int i = 0; i < othersInFlight; ++i)
        (new LambdaWorker([url](LambdaWorker&) { platform::httpGet(url); }))->start();
    for (int i = 0; i < 4; ++i)
        (new LambdaWorker([seen](LambdaWorker&) { ++seen->waitingRan; }))->start();
    // Waited for without running the event loop, which would answer the pending hand-over.
    while (server.requestCount() < 1 + othersInFlight)
        std::this_thread::yield();

    QElapsedTimer elapsed;
    elapsed.start();
    platform::shutdownBackgroundWork(20000);
    const qint64 took = elapsed.elapsed();

    QVERIFY2(took < 5000, qPrintable(QStringLiteral("shutdown took %1 ms").arg(took)));
    QCOMPARE(platform::liveWorkerCount(), 0);
    QVERIFY(platform::shutdownRequested());
    QVERIFY(seen->transferReturned);
    QVERIFY(!seen->transferOk);
    QVERIFY(seen->synchronizeReturned);
    QVERIFY(!seen->stepRan);
    QCOMPARE(seen->waitingRan.load(), 0);

    // After shutdown nothing reaches the GUI thread any more, nor the network.
    bool ranHere = false;
    platform::runOnGuiThread([&] { ranHere = true; });
    QVERIFY(!ranHere);
    const platform::HttpResult late = platform::httpGet(server.baseUrl() + "/slow");
    QVERIFY(!late.transferOk);
    QCOMPARE(server.requestCount(), 1 + othersInFlight);
}

QTEST_GUILESS_MAIN(TestShutdown)
#include "tst_shutdown.moc"
