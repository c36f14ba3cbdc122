// A table touched off the GUI thread stops the program. Stopping is final, so each case runs in a child
// copy of this program, chosen by environment variables.
#include "dataset.h"

#include <QCoreApplication>
#include <QHash>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <functional>
#include <thread>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

using namespace platform;

namespace {

const char* const operationVariable = "COLETOR_THREADCHECK_OPERATION";
const char* const threadVariable = "COLETOR_THREADCHECK_THREAD"; // "worker" or "gui"

using TableOp = std::function<void(Dataset&)>;

// Each operation, and how the check names it.
struct Touch {
    TableOp op;
    QString reported;
};

const QHash<QString, Touch>& touches() {
    static const QHash<QString, Touch> all{
        {"append", {[](Dataset& d) { d.append(); }, "Table cdsTeste: Dataset::append"}},
        {"recordCount", {[](Dataset& d) { d.recordCount(); }, "Table cdsTeste: Dataset::recordCount"}},
        {"valueAt", {[](Dataset& d) { d.valueAt(0, 0); }, "Table cdsTeste: Dataset::valueAt"}},
        {"field read",
         {[](Dataset& d) { d.fieldByName("Nome").asString(); },
          "Table cdsTeste, column Nome: Field::asString"}},
        {"field write",
         {[](Dataset& d) { d.fieldByName("Nome").setAsString("y"); },
          "Table cdsTeste, column Nome: Field::setAsString"}},
    };
    return all;
}

// The child's whole run: one table in Edit state, one operation on it; "touched" once it returned.
int touchTable(const QString& operation, bool fromWorker) {
#ifdef Q_OS_LINUX
    prctl(PR_SET_DUMPABLE, 0); // the stop is expected: no core file
#endif
    if (!touches().contains(operation))
        return 2;
    Dataset ds("cdsTeste", {{"Nome", FieldType::Text, 20}});
    ds.open();
    ds.append();
    ds.fieldByName("Nome").setAsString("x");
    ds.post();
    ds.edit();
    const TableOp& op = touches().value(operation).op;
    if (fromWorker) {
        std::thread worker([&] { op(ds); });
        worker.join();
    } else {
        op(ds);
    }
    std::printf("touched\n");
    return 0;
}

} // namespace

class TestThreadCheck : public QObject {
    Q_OBJECT
private slots:
    void tableBelongsToGuiThread_data();
    void tableBelongsToGuiThread();
};

void TestThreadCheck::tableBelongsToGuiThread_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("fromWorker");

    for (const char* operation : {"append", "recordCount", "valueAt", "field read", "field write"}) {
        QTest::addRow("%s, GUI thread", operation) << QString(operation) << false;
        QTest::addRow("%s, worker thread", operation) << QString(operation) << true;
    }
}

void TestThreadCheck::tableBelongsToGuiThread() {
    QFETCH(QString, operation);
    QFETCH(bool, fromWorker);
#ifndef COLETOR_THREAD_CHECKS
    if (fromWorker)
        QSKIP("built without thread checks");
#endif

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(operationVariable, operation);
    environment.insert(threadVariable, fromWorker ? "worker" : "gui");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());

    if (!fromWorker) {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(out, QString("touched\n"));
        return;
    }
    QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(out + err));
    QVERIFY2(!out.contains("touched"), qPrintable(out));
    const QString reported = touches().value(operation).reported + " called off the GUI thread";
    QVERIFY2(err.contains(reported), qPrintable(err));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray operation = qgetenv(operationVariable);
    if (!operation.isEmpty())
        return touchTable(QString::fromUtf8(operation), qgetenv(threadVariable) == "worker");
    TestThreadCheck test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_threadcheck.moc"
