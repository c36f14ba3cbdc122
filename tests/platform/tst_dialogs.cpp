#include "dialogs.h"

#include "dialogrecorder.h"
#include "errorhandler.h"
#include "messageboxdialogs.h"
#include "modalhelper.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using platform::DialogKind;
using platform::MessageBoxDialogs;

namespace {

// What a message box looked like while it was open.
struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
};

std::shared_ptr<const testsupport::ModalWatch> recordAndPress(Seen& seen, QMessageBox::StandardButton press)
{
    return testsupport::whenModal<QMessageBox>([&seen, press](QMessageBox* box) {
        seen = {box->icon(), box->windowTitle(), box->text(), box->standardButtons()};
        box->button(press)->click();
    });
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void messageBoxes_data();
    void messageBoxes();
    void questionAnswers_data();
    void questionAnswers();
    void modalWatchTimesOutAndUnblocks();
    void recorderAnswersWithoutWindows();
    void errorHandler_data();
    void errorHandler();
};

void TestDialogs::initTestCase()
{
    QApplication::setApplicationDisplayName("Coletor");
}

void TestDialogs::messageBoxes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("caption");

    QTest::newRow("message") << int(DialogKind::Message) << int(QMessageBox::NoIcon) << "Coletor";
    QTest::newRow("warning") << int(DialogKind::Warning) << int(QMessageBox::Warning) << "Coletor";
    QTest::newRow("information") << int(DialogKind::Information) << int(QMessageBox::Information) << "Aviso";
}

void TestDialogs::messageBoxes()
{
    QFETCH(int, kind);
    QFETCH(int, icon);
    QFETCH(QString, caption);

    MessageBoxDialogs boxes;
    Seen seen;
    const auto watch = recordAndPress(seen, QMessageBox::Ok);
    const QString text = "Não foi possivel conectar com servidor\r\nVerifique o Wireless...\r\n<b>x</b>";
    switch (DialogKind(kind)) {
    case DialogKind::Message:
        boxes.message(text);
        break;
    case DialogKind::Warning:
        boxes.warning(text);
        break;
    default:
        boxes.information(nullptr, "Aviso", text);
        break;
    }

    QVERIFY(watch->acted());
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.caption, caption);
    QCOMPARE(seen.text, "Não foi possivel conectar com servidor\nVerifique o Wireless...\n<b>x</b>");
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestDialogs::questionAnswers_data()
{
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestDialogs::questionAnswers()
{
    QFETCH(int, press);
    QFETCH(bool, yes);

    MessageBoxDialogs boxes;
    Seen seen;
    const auto watch = recordAndPress(seen, QMessageBox::StandardButton(press));
    QCOMPARE(boxes.question("Palete", "Fechar o palete?"), yes);
    QVERIFY(watch->acted());
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.caption, "Palete");
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
}

// A watch that never matches fails the test (expected here) and closes the box that blocks it.
void TestDialogs::modalWatchTimesOutAndUnblocks()
{
    const auto watch = testsupport::whenModal(testsupport::modalNamed("NaoExiste"), [](QWidget*) {}, 300);
    QEXPECT_FAIL("", "the expected modal widget never comes", Continue);
    MessageBoxDialogs().message("bloqueia");
    QVERIFY(watch->failed());
    QVERIFY(!watch->acted());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestDialogs::recorderAnswersWithoutWindows()
{
    platform::Dialogs* before = &platform::dialogs();
    {
        testsupport::DialogRecorder recorder;
        QCOMPARE(&platform::dialogs(), static_cast<platform::Dialogs*>(&recorder));
        recorder.setDefaultAnswer(false);
        recorder.setNextAnswer(true);
        QVERIFY(platform::askQuestion("T", "primeira"));
        QVERIFY(!platform::askQuestion("T", "segunda"));
        platform::showInformation(nullptr, "Carga", "Processo Finalizado!");
        QCOMPARE(recorder.count(DialogKind::Question), 2);
        QVERIFY(recorder.contains("Finalizado"));
        QCOMPARE(recorder.entries().last().caption, "Carga");
        recorder.clear();
        QCOMPARE(recorder.count(), 0);
    }
    QCOMPARE(&platform::dialogs(), before);
}

void TestDialogs::errorHandler_data()
{
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing thrown") << 0 << QString();
    QTest::newRow("std::exception") << 1 << QString::fromUtf8("Não foi possível criar a pasta");
    QTest::newRow("unknown type") << 2 << "Ocorreu um erro inesperado.";
}

void TestDialogs::errorHandler()
{
    QFETCH(int, thrown);
    QFETCH(QString, shown);

    testsupport::DialogRecorder recorder;
    bool ran = false;
    platform::guarded([&] {
        ran = true;
        if (thrown == 1)
            throw std::runtime_error("Não foi possível criar a pasta");
        if (thrown == 2)
            throw 42;
    });
    QVERIFY(ran);
    if (shown.isEmpty()) {
        QCOMPARE(recorder.count(), 0);
        return;
    }
    QCOMPARE(recorder.count(), 1);
    QCOMPARE(recorder.entries().first().kind, DialogKind::Warning);
    QCOMPARE(recorder.entries().first().text, shown);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
