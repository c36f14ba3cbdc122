// A table touched off the GUI thread stops the program. Stopping is final, so each case runs in a child
// copy of this program, chosen by environment variables.
#include "rowtable.h"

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

// The test sets these two variables for the child and main reads them back. An unset or empty
// operation means an ordinary test run.
const char* const operationVariable = "COLETOR_THREADCHECK_OPERATION";
const char* const threadVariable = "COLETOR_THREADCHECK_THREAD"; // "worker" or "gui"

struct Linha {
    QString nome;
};
using Tabela = RowTable<Linha>;
using TableOp = std::function<void(Tabela&)>;

// Each operation, and how the check names it.
struct Touch {
    TableOp op;
    // The start of the expected error text. The test appends " called off the GUI thread" before
    // searching the child's stderr.
    QString reported;
};

// Parent and child both look operations up here, so the keys must match the names listed in
// tableBelongsToGuiThread_data.
const QHash<QString, Touch>& touches() {
    static const QHash<QString, Touch> all{
        {"append", {[](Tabela& t) { t.append({"y"}); }, "Table tabelaTeste: RowTable: append"}},
        {"read", {[](Tabela& t) { (void)t.at(0).nome; }, "Table tabelaTeste: RowTable: at"}},
        {"find",
         {[](Tabela& t) { t.indexWhere([](const Linha& l) { return l.nome == "x"; }); },
          "Table tabelaTeste: RowTable: indexWhere"}},
        {"change",
         {[](Tabela& t) { t.change(0, [](Linha& l) { l.nome = "y"; }); },
          "Table tabelaTeste: RowTable: change"}},
        {"remove", {[](Tabela& t) { t.removeAt(0); }, "Table tabelaTeste: RowTable: removeAt"}},
    };
    return all;
}

// The child's whole run: one table with a row, one operation on it; "touched" once it returned.
int touchTable(const QString& operation, bool fromWorker) {
#ifdef Q_OS_LINUX
    prctl(PR_SET_DUMPABLE, 0); // the stop is expected: no core file
#endif
    // An unknown name ends with exit code 2 and prints nothing, so a GUI row fails on its exit
    // code and a worker row on the missing message.
    if (!touches().contains(operation))
        return 2;
    Tabela tabela(QStringLiteral("tabelaTeste"));
    // The row is added on the main thread before the operation under test, so index 0 exists for
    // read, change and remove.
    tabela.append({"x"});
    const TableOp& op = touches().value(operation).op;
    if (fromWorker) {
        std::thread worker([&] { op(tabela); });
        // Joining keeps tabela and op, both captured by reference, alive until the worker is done,
        // and puts the "touched" line after the operation.
        worker.join();
    } else {
        op(tabela);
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

    // Five operations on two threads give ten rows, such as "read, worker thread".
    for (const char* operation : {"append", "read", "find", "change", "remove"}) {
        QTest::addRow("%s, GUI thread", operation) << QString(operation) << false;
        QTest::addRow("%s, worker thread", operation) << QString(operation) << true;
    }
}

void TestThreadCheck::tableBelongsToGuiThread() {
    QFETCH(QString, operation);
    QFETCH(bool, fromWorker);
#ifndef COLETOR_THREAD_CHECKS
    // GUI rows still run in such a build, because they expect no stop.
    if (fromWorker)
        QSKIP("built without thread checks");
#endif

    QProcess child;
    // Starting from the inherited environment keeps whatever else the child needs to launch.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(operationVariable, operation);
    environment.insert(threadVariable, fromWorker ? "worker" : "gui");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    // This also fails when the child could not be started, and errorString then tells why.
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());

    // The control case: the same operation on the GUI thread must run through, which shows that
    // the worker rows stop because of the thread.
    if (!fromWorker) {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(out, QString("touched\n"));
        return;
    }
    // A stop may show as a crash or as a non-zero exit code. Neither proves the cause, so the
    // message is checked too: for "read" it is "Table tabelaTeste: RowTable: at called off the GUI
    // thread".
    QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(out + err));
    QVERIFY2(!out.contains("touched"), qPrintable(out));
    const QString reported = touches().value(operation).reported + " called off the GUI thread";
    QVERIFY2(err.contains(reported), qPrintable(err));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray operation = qgetenv(operationVariable);
    // A child returns here without reaching qExec, so it cannot start children of its own.
    if (!operation.isEmpty())
        return touchTable(QString::fromUtf8(operation), qgetenv(threadVariable) == "worker");
    TestThreadCheck test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_threadcheck.moc"
