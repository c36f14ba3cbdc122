// Message boxes and the scanner: a read typed at an open box is handled by the screen under it once the
// box is answered, never by the box; a person's keys work the box as before.
#include "messageboxdialogs.h"
#include "modalhelper.h"
#include "scankeeper.h"
#include "stampedkeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A screen with the scanner's box, which keeps every read it handles, and a button that counts its presses
// (Enter at it presses it, as on the screens).
struct Screen {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QPushButton* button = new QPushButton(QStringLiteral("Atualizar"), &window);
    QStringList reads;
    int presses = 0;

    Screen() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(button);
        button->setAutoDefault(true); // Enter presses it
        QObject::connect(button, &QPushButton::clicked, button, [this] { ++presses; });
        QObject::connect(box, &QLineEdit::returnPressed, box, [this] {
            reads << box->text();
            box->clear();
        });
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }
};

enum class Box { Message, Question };

} // namespace

Q_DECLARE_METATYPE(Box)

class TestScanKeeper : public QObject {
    Q_OBJECT

private slots:
    void readAtTheBoxGoesToTheScreenOnceAnswered_data();
    void readAtTheBoxGoesToTheScreenOnceAnswered();
    void personsKeysWorkTheBox_data();
    void personsKeysWorkTheBox();
    void readBegunBeforeTheBoxEndsInTheScreen();
    void readAtAButtonGoesToTheScanBox_data();
    void readAtAButtonGoesToTheScanBox();
    void readAtABoxOverAButtonGoesToTheScanBox();
};

void TestScanKeeper::readAtTheBoxGoesToTheScreenOnceAnswered_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<QStringList>("scanned");
    QTest::newRow("message, one read") << Box::Message << QStringList{"78912340001"};
    QTest::newRow("message, two reads") << Box::Message << QStringList{"78912340001", "40000002"};
    QTest::newRow("question, a read ending in Enter") << Box::Question << QStringList{"40000003"};
    QTest::newRow("question, letters of a mnemonic") << Box::Question << QStringList{"Y1N2"};
}

void TestScanKeeper::readAtTheBoxGoesToTheScreenOnceAnswered() {
    QFETCH(Box, box);
    QFETCH(QStringList, scanned);
    Screen screen;
    platform::MessageBoxDialogs boxes;
    testsupport::StampedKeys keyboard;
    bool stayedOpen = false;
    QStringList readsWhileOpen{"not seen"};
    const auto watch = testsupport::whenModal<QMessageBox>([&](QMessageBox* shown) {
        int at = 0;
        for (const QString& code : scanned)
            at = keyboard.scan(shown, code, at) + 100;
        stayedOpen = shown->isVisible();
        readsWhileOpen = screen.reads;
        keyboard.press(shown, Qt::Key_Return, QStringLiteral("\r"), at + 2000);
    });
    const bool yes = box == Box::Question ? boxes.question("Finalizar Palete", "Deseja Finalizar o Palete?")
                                          : (boxes.message("Não foi possivel buscar palete."), false);
    QVERIFY(watch->acted());
    QVERIFY(stayedOpen);
    QCOMPARE(readsWhileOpen, QStringList());
    QVERIFY(!yes);
    QCOMPARE(screen.reads, scanned);
}

void TestScanKeeper::personsKeysWorkTheBox_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter answers No") << Box::Question << int(Qt::Key_Return) << "\r" << false;
    QTest::newRow("Escape answers No") << Box::Question << int(Qt::Key_Escape) << "\x1b" << false;
    QTest::newRow("Space presses the focused No") << Box::Question << int(Qt::Key_Space) << " " << false;
    QTest::newRow("Y, Yes's mnemonic, answers Yes") << Box::Question << int(Qt::Key_Y) << "y" << true;
    QTest::newRow("Enter closes a message") << Box::Message << int(Qt::Key_Return) << "\r" << false;
}

void TestScanKeeper::personsKeysWorkTheBox() {
    QFETCH(Box, box);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, yes);
    Screen screen;
    platform::MessageBoxDialogs boxes;
    testsupport::StampedKeys keyboard;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    const auto watch = testsupport::whenModal<QMessageBox>([&](QMessageBox* shown) {
        if (shown->defaultButton() != nullptr)
            defaultButton = shown->standardButton(shown->defaultButton());
        keyboard.press(shown, key, text, 0);
    });
    const bool answer = box == Box::Question ? boxes.question("Reabrir Palete", "Deseja Reabrir o Palete?")
                                             : (boxes.message("Impressao Solicitada."), false);
    QVERIFY(watch->acted());
    QCOMPARE(answer, yes);
    QCOMPARE(defaultButton, box == Box::Question ? QMessageBox::No : QMessageBox::Ok);
    QCOMPARE(screen.reads, QStringList());
}

// The box came while the scanner was typing: the code went to the screen's box, its Enter to the box.
void TestScanKeeper::readBegunBeforeTheBoxEndsInTheScreen() {
    Screen screen;
    platform::MessageBoxDialogs boxes;
    testsupport::StampedKeys keyboard;
    for (int i = 0; i < 6; ++i)
        keyboard.press(&screen.window, Qt::Key_4 + i % 2, QString::number(4 + i % 2), 2 * i);
    QCOMPARE(screen.box->text(), QStringLiteral("454545"));
    bool stayedOpen = false;
    const auto watch = testsupport::whenModal<QMessageBox>([&](QMessageBox* shown) {
        keyboard.press(shown, Qt::Key_Return, QStringLiteral("\r"), 12);
        stayedOpen = shown->isVisible();
        keyboard.press(shown, Qt::Key_Escape, QStringLiteral("\x1b"), 3000);
    });
    boxes.warning("Não foi possivel conectar com servidor");
    QVERIFY(watch->acted());
    QVERIFY(stayedOpen);
    QCOMPARE(screen.reads, QStringList{"454545"});
}

void TestScanKeeper::readAtAButtonGoesToTheScanBox_data() {
    QTest::addColumn<bool>("withBox");
    QTest::newRow("to the screen's box") << true;
    QTest::newRow("no box: dropped") << false;
}

// The operator tapped a button, or moved to it with Tab: a read typed now goes whole to the scan box, which
// takes the focus, and its Enter presses nothing; with no scan box it goes nowhere. A person's Enter later
// still presses the button.
void TestScanKeeper::readAtAButtonGoesToTheScanBox() {
    QFETCH(bool, withBox);
    Screen screen;
    platform::ScanKeeper::redirectReads(
        &screen.window, [&screen, withBox]() -> QWidget* { return withBox ? screen.box : nullptr; });
    testsupport::StampedKeys keyboard;
    screen.button->setFocus();

    const int end = keyboard.scan(&screen.window, QStringLiteral("30003004"), 0);
    QCOMPARE(screen.reads, withBox ? QStringList{"30003004"} : QStringList());
    QCOMPARE(screen.presses, 0);
    QCOMPARE(screen.box->text(), QString());
    QCOMPARE(screen.box->hasFocus(), withBox);

    screen.button->setFocus();
    keyboard.personsEnter(&screen.window, end + 2000);
    QCOMPARE(screen.presses, 1);
    QCOMPARE(screen.reads.size(), withBox ? 1 : 0);
}

// A box came while a button had the focus: the read typed at the box goes to the scan box once it closes.
void TestScanKeeper::readAtABoxOverAButtonGoesToTheScanBox() {
    Screen screen;
    platform::ScanKeeper::redirectReads(&screen.window, [&screen]() -> QWidget* { return screen.box; });
    platform::MessageBoxDialogs boxes;
    testsupport::StampedKeys keyboard;
    screen.button->setFocus();
    const auto watch = testsupport::whenModal<QMessageBox>([&](QMessageBox* shown) {
        keyboard.scan(shown, QStringLiteral("40000002"), 0);
        keyboard.press(shown, Qt::Key_Return, QStringLiteral("\r"), 3000);
    });
    boxes.message("Impressao Solicitada.");
    QVERIFY(watch->acted());
    QCOMPARE(screen.reads, QStringList{"40000002"});
    QCOMPARE(screen.presses, 0);
}

QTEST_MAIN(TestScanKeeper)
#include "tst_scankeeper.moc"
