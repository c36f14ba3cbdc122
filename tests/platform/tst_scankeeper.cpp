// Message boxes and the scanner: a read typed at an open box is handled by the screen under it once the
// box is answered, never by the box; a person's keys work the box as before.
#include "messageboxdialogs.h"
#include "modalhelper.h"
#include "stampedkeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A screen with the scanner's box, which keeps every read it handles.
struct Screen {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QStringList reads;

    Screen() {
        (new QVBoxLayout(&window))->addWidget(box);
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

QTEST_MAIN(TestScanKeeper)
#include "tst_scankeeper.moc"
