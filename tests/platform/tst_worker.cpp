#include "worker.h"

#include "dialogrecorder.h"
#include "dialogs.h"
#include "guithread.h"
#include "lambdaworker.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>

using platform::DialogKind;
using testsupport::LambdaWorker;

namespace {

struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

class TestWorker : public QObject {
    Q_OBJECT

private slots:
    void createdSuspended();
    void synchronizeRunsOnGuiThreadAndWaits();
    void exceptionInStepReachesWorker();
    void queuedStepRunsOnGuiThreadAfterTheWorkerIsFree();
    void freesItselfEvenWhenExecuteThrows();
    void dialogsFromWorkerShownOnGuiThread();
    void poolBoundsWorkersAndKeepsReadingOrder();
};

void TestWorker::createdSuspended() {
    const int before = platform::liveWorkerCount();
    std::atomic<bool> ran{false};
    auto* worker = new LambdaWorker([&](LambdaWorker&) { ran = true; });
    QCoreApplication::processEvents();
    QCOMPARE(platform::liveWorkerCount(), before + 1);
    QVERIFY(!ran);
    worker->start();
    QTRY_COMPARE(platform::liveWorkerCount(), before);
    QVERIFY(ran);
}

void TestWorker::synchronizeRunsOnGuiThreadAndWaits() {
    QThread* gui = QThread::currentThread();
    QThread* bodyThread = nullptr;
    QThread* stepThread = nullptr;
    std::atomic<bool> returnedFromSynchronize{false};
    bool workerWaitedDuringStep = false;
    bool stepDoneWhenReturned = false;
    std::atomic<bool> finished{false};

    (new LambdaWorker([&](LambdaWorker& self) {
        bodyThread = QThread::currentThread();
        bool stepDone = false;
        self.Synchronize([&] {
            stepThread = QThread::currentThread();
            workerWaitedDuringStep = !returnedFromSynchronize;
            stepDone = true;
        });
        returnedFromSynchronize = true;
        stepDoneWhenReturned = stepDone;
        finished = true;
    }))->start();

    QTRY_VERIFY(finished);
    QVERIFY(bodyThread != gui);
    QCOMPARE(stepThread, gui);
    QVERIFY(workerWaitedDuringStep);
    QVERIFY(stepDoneWhenReturned);
}

void TestWorker::exceptionInStepReachesWorker() {
    QString caught;
    bool continuedAfterCatch = false;
    std::atomic<bool> finished{false};

    (new LambdaWorker([&](LambdaWorker& self) {
        try {
            self.Synchronize([] { throw StepError("Campo ausente"); });
        } catch (const StepError& e) {
            caught = QString::fromUtf8(e.what());
        }
        // The worker can still hand over further steps afterwards.
        self.Synchronize([&] { continuedAfterCatch = true; });
        finished = true;
    }))->start();

    QTRY_VERIFY(finished);
    QCOMPARE(caught, "Campo ausente");
    QVERIFY(continuedAfterCatch);
}

// A last step queued for the GUI thread: the worker's thread goes on at once, the step runs on the GUI
// thread when its loop turns, and the worker counts as live until then; a step that throws is logged.
void TestWorker::queuedStepRunsOnGuiThreadAfterTheWorkerIsFree() {
    const int before = platform::liveWorkerCount();
    QThread* stepThread = nullptr;
    std::atomic<bool> bodyEnded{false};
    (new LambdaWorker([&](LambdaWorker& self) {
        self.Queue([&] { stepThread = QThread::currentThread(); });
        self.Queue([] { throw StepError("Campo ausente"); });
        bodyEnded = true;
    }))->start();
    // The event loop does not turn here: the worker ends and is freed while its two steps wait, each
    // counted as live.
    QDeadlineTimer deadline(5000);
    while (!(bodyEnded && platform::liveWorkerCount() == before + 2) && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    QCOMPARE(platform::liveWorkerCount(), before + 2);
    QVERIFY(stepThread == nullptr);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Campo ausente"));
    QTRY_COMPARE(platform::liveWorkerCount(), before);
    QCOMPARE(stepThread, QThread::currentThread());
}

void TestWorker::freesItselfEvenWhenExecuteThrows() {
    const int before = platform::liveWorkerCount();
    auto* plain = new LambdaWorker([](LambdaWorker&) {});
    auto* throwing = new LambdaWorker([](LambdaWorker&) { throw std::runtime_error("boom"); });
    QCOMPARE(platform::liveWorkerCount(), before + 2);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("boom"));
    plain->start();
    throwing->start();
    QTRY_COMPARE(platform::liveWorkerCount(), before);
}

void TestWorker::dialogsFromWorkerShownOnGuiThread() {
    testsupport::DialogRecorder recorder;
    recorder.setNextAnswer(false);
    int recordedWhenShowReturned = -1;
    bool firstAnswer = true;
    bool secondAnswer = false;
    std::atomic<bool> finished{false};

    (new LambdaWorker([&](LambdaWorker&) {
        platform::showMessage("Não foi possivel fazer devolucao. Verifique Wireless.");
        recordedWhenShowReturned = recorder.count();
        platform::showWarning("Aviso");
        firstAnswer = platform::askQuestion("Pergunta", "Confirma?");
        secondAnswer = platform::askQuestion("Pergunta", "De novo?");
        finished = true;
    }))->start();

    QTRY_VERIFY(finished);
    QCOMPARE(recordedWhenShowReturned, 1);
    QVERIFY(!firstAnswer);
    QVERIFY(secondAnswer); // the default answer once the scripted ones are used
    const QList<testsupport::DialogRecorder::Entry> entries = recorder.entries();
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries[0].kind, DialogKind::Message);
    QCOMPARE(entries[0].text, "Não foi possivel fazer devolucao. Verifique Wireless.");
    QCOMPARE(entries[1].kind, DialogKind::Warning);
    QCOMPARE(entries[2].kind, DialogKind::Question);
    QCOMPARE(entries[2].caption, "Pergunta");
    for (const auto& entry : entries)
        QVERIFY(entry.onGuiThread);
}

// Three times the pool's size started at once: never more than the bound run together, those that
// wait start in the order they were started, every one runs, and the threads are reused.
void TestWorker::poolBoundsWorkersAndKeepsReadingOrder() {
    constexpr int bound = platform::maxWorkersInFlight;
    constexpr int total = 3 * bound;
    std::mutex mutex;
    std::condition_variable gate;
    int released = 0; // worker i may end once released > i
    int running = 0;
    int mostRunning = 0;
    QList<int> startOrder;
    QSet<QThread*> threads;
    const auto started = [&] {
        std::lock_guard lock(mutex);
        return int(startOrder.size());
    };

    for (int i = 0; i < total; ++i) {
        (new LambdaWorker([&, i](LambdaWorker&) {
            std::unique_lock lock(mutex);
            startOrder << i;
            threads << QThread::currentThread();
            mostRunning = std::max(mostRunning, ++running);
            gate.wait(lock, [&] { return released > i; });
            --running;
        }))->start();
    }
    QTRY_COMPARE(started(), bound);

    // Let one worker end at a time: its thread must take the next one waiting, and only that one.
    for (int k = 0; k < total; ++k) {
        {
            std::lock_guard lock(mutex);
            released = k + 1;
        }
        gate.notify_all();
        QTRY_COMPARE(started(), std::min(total, k + 1 + bound));
    }
    QTRY_COMPARE(platform::liveWorkerCount(), 0);

    std::lock_guard lock(mutex);
    QCOMPARE(mostRunning, bound);
    QList<int> firstBatch = startOrder.mid(0, bound);
    std::sort(firstBatch.begin(), firstBatch.end());
    for (int i = 0; i < total; ++i)
        QCOMPARE(i < bound ? firstBatch[i] : startOrder[i], i);
    QVERIFY(threads.size() <= bound);
}

QTEST_GUILESS_MAIN(TestWorker)
#include "tst_worker.moc"
