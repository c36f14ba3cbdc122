/*
 * Checks how a worker object behaves over its life: it stays idle until started, hands steps to
 * the GUI thread and waits for them, gets their exceptions back, and deletes itself at the end.
 * The test functions run on the GUI thread and start workers whose lambdas write results into the
 * test's local variables. The QTRY macros turn the event loop while they wait, which lets
 * handed-over steps run. An atomic flag or a cleared QPointer then tells the test that the results
 * can be read.
 */
#include "workerthread.h"

#include "lambdaworker.h"
#include "dialogrecorder.h"
#include "dialogs.h"
#include "guithread.h"

#include <QPointer>
#include <QTest>

#include <atomic>
#include <functional>
#include <stdexcept>

using platform::DialogKind;
using testsupport::LambdaWorker;

namespace {

// A type of its own, so catching it in the worker shows that the exception arrives with its
// concrete type and not merely as a std::exception.
struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

class TestWorkerThread : public QObject {
    Q_OBJECT

private slots:
    void createdSuspended();
    void synchronizeRunsOnGuiThreadAndWaits();
    void exceptionInStepReachesWorker();
    void freesItselfEvenWhenExecuteThrows();
    void dialogsFromWorkerShownOnGuiThread();
};

void TestWorkerThread::createdSuspended()
{
    std::atomic<bool> ran{false};
    // QPointer becomes null when the object is deleted, so the test can watch the worker free
    // itself without owning or deleting it.
    QPointer<LambdaWorker> worker = new LambdaWorker([&](LambdaWorker&) { ran = true; });
    // Gives a start wrongly queued by the constructor the chance to show itself before the checks.
    QCoreApplication::processEvents();
    QVERIFY(!worker->isRunning());
    QVERIFY(!ran);
    worker->start();
    QTRY_VERIFY(worker.isNull());
    QVERIFY(ran);
}

void TestWorkerThread::synchronizeRunsOnGuiThreadAndWaits()
{
    QThread* gui = QThread::currentThread();
    QThread* bodyThread = nullptr;
    QThread* stepThread = nullptr;
    // Atomic because the step reads it on the GUI thread, while a Synchronize that failed to wait
    // would let the worker write it at the same moment.
    std::atomic<bool> returnedFromSynchronize{false};
    bool workerWaitedDuringStep = false;
    bool stepDoneWhenReturned = false;
    std::atomic<bool> finished{false};

    (new LambdaWorker([&](LambdaWorker& self) {
        bodyThread = QThread::currentThread();
        bool stepDone = false;
        self.Synchronize([&] {
            stepThread = QThread::currentThread();
            // Still false here means the worker has not got past Synchronize while the step runs.
            workerWaitedDuringStep = !returnedFromSynchronize;
            stepDone = true;
        });
        returnedFromSynchronize = true;
        stepDoneWhenReturned = stepDone;
        // Set last: the plain variables written before it are then visible to the test once it
        // sees true, and the lambda no longer touches the test's locals.
        finished = true;
    }))->start();

    // A plain blocking wait would hang here, as the step needs this thread's event loop while the
    // worker waits for the step.
    QTRY_VERIFY(finished);
    QVERIFY(bodyThread != gui);
    QCOMPARE(stepThread, gui);
    QVERIFY(workerWaitedDuringStep);
    QVERIFY(stepDoneWhenReturned);
}

void TestWorkerThread::exceptionInStepReachesWorker()
{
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

void TestWorkerThread::freesItselfEvenWhenExecuteThrows()
{
    // Counts are compared with this starting value, not with zero. Workers count from creation,
    // hence before + 2 ahead of any start.
    const int before = platform::liveWorkerCount();
    QPointer<LambdaWorker> plain = new LambdaWorker([](LambdaWorker&) {});
    QPointer<LambdaWorker> throwing = new LambdaWorker([](LambdaWorker&) { throw std::runtime_error("boom"); });
    QCOMPARE(platform::liveWorkerCount(), before + 2);

    // Registered before the start so the warning cannot come first. The test also fails if no
    // warning containing "boom" arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("boom"));
    plain->start();
    throwing->start();
    QTRY_VERIFY(plain.isNull() && throwing.isNull());
    // Compared once, without retrying, so the count must already have dropped when both objects
    // are gone.
    QCOMPARE(platform::liveWorkerCount(), before);
}

void TestWorkerThread::dialogsFromWorkerShownOnGuiThread()
{
    testsupport::DialogRecorder recorder;
    recorder.setNextAnswer(false);
    // The starting values here and below are the opposite of what is expected, so a result that
    // was never written fails the test.
    int recordedWhenShowReturned = -1;
    bool firstAnswer = true;
    bool secondAnswer = false;
    std::atomic<bool> finished{false};

    (new LambdaWorker([&](LambdaWorker&) {
        platform::showMessage("Não foi possivel fazer devolucao. Verifique Wireless.");
        // A count of 1 at this point shows that showMessage returned only after its dialog had
        // been recorded.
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

QTEST_GUILESS_MAIN(TestWorkerThread)
#include "tst_workerthread.moc"
