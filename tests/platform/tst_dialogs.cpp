/*
 * Checks the program's message boxes as the operator meets them: icon, caption, text, buttons,
 * answer, and whether each fits its screen. A box call blocks until the box closes, so a test
 * first arms a watch with whenModal(); its callback inspects the open box and presses a button,
 * and the results are compared after the call returns. Later tests put a recorder in place of the
 * boxes and check that exceptions reach it as warnings. main() describes two offscreen screens
 * before the application object exists, since Qt loads its platform plugin at that point.
 */
#include "dialogs.h"

#include "dialogrecorder.h"
#include "errorhandler.h"
#include "messageboxdialogs.h"
#include "modalhelper.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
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

// Arm it before opening the box. The click closes the box and lets the blocked call return. The
// callback writes through a reference, so seen must outlive the watch, and press must be a button
// the box has, since button() gives null for any other.
std::shared_ptr<const testsupport::ModalWatch> recordAndPress(Seen& seen, QMessageBox::StandardButton press) {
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
    void boxFitsTheScreen_data();
    void boxFitsTheScreen();
    void modalWatchTimesOutAndUnblocks();
    void recorderAnswersWithoutWindows();
    void errorHandler_data();
    void errorHandler();
};

void TestDialogs::initTestCase() {
    // Boxes opened without a caption are expected to show this name.
    QApplication::setApplicationDisplayName("Coletor");
    // The program's own font: small, for the handheld's screen.
    QFont font(QStringLiteral("Arial"));
    // Set in pixels, not points, so text sizes do not vary with the screen's resolution.
    font.setPixelSize(11);
    QApplication::setFont(font);
}

void TestDialogs::messageBoxes_data() {
    // Enums travel as int, which Qt Test can store and print without registering their types.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("caption");

    QTest::newRow("message") << int(DialogKind::Message) << int(QMessageBox::NoIcon) << "Coletor";
    QTest::newRow("warning") << int(DialogKind::Warning) << int(QMessageBox::Warning) << "Coletor";
    QTest::newRow("information") << int(DialogKind::Information) << int(QMessageBox::Information) << "Aviso";
}

void TestDialogs::messageBoxes() {
    QFETCH(int, kind);
    QFETCH(int, icon);
    QFETCH(QString, caption);

    MessageBoxDialogs boxes;
    Seen seen;
    const auto watch = recordAndPress(seen, QMessageBox::Ok);
    // Carries CRLF breaks and tags on purpose: the breaks must come back as plain \n and the tags
    // unchanged, character for character.
    const QString text = "Não foi possivel conectar com servidor\r\nVerifique o Wireless...\r\n<b>x</b>";
    switch (DialogKind(kind)) {
    case DialogKind::Message:
        boxes.message(text);
        break;
    case DialogKind::Warning:
        boxes.warning(text);
        break;
    // Stands for Information, the one other kind in the data table; questions have a test of their
    // own.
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

void TestDialogs::questionAnswers_data() {
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestDialogs::questionAnswers() {
    QFETCH(int, press);
    QFETCH(bool, yes);

    MessageBoxDialogs boxes;
    Seen seen;
    const auto watch = recordAndPress(seen, QMessageBox::StandardButton(press));
    // Blocks until the watch presses the button; Yes must come back as true and No as false.
    QCOMPARE(boxes.question("Palete", "Fechar o palete?"), yes);
    QVERIFY(watch->acted());
    // A question carries the Information icon, not Qt's Question icon.
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.caption, "Palete");
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
}

// What the operator can see of a box: where it and its buttons are, and how its text is laid out.
struct Fit {
    QRect available; // of the screen the box is on
    QRect frame;
    QList<QRect> buttons; // on the screen, each cut to what the box shows of it
    QString text;         // the box's text
    QString shown;        // what the label showing it holds, without break marks
    int lineWidth = 0;    // the widest line of the label's text, wrapped at its width
    int labelWidth = 0;
    int areaWidth = 0;  // the width the label is shown in
    int textHeight = 0; // the height of the wrapped text
    int labelHeight = 0;
    int reachableHeight = 0; // how much of the label can be brought into view
    int shownHeight = 0;     // how much of it is in view at once
};

// Must run while the box is open, as it reads live geometry. The figures are copied into plain
// values, so they can be compared after the box has closed.
Fit measure(QMessageBox* box) {
    Fit fit;
    fit.available = box->screen()->availableGeometry();
    fit.frame = box->frameGeometry();
    for (QAbstractButton* button : box->buttons()) {
        // Cuts the button to the box's own area: in a box 200 px high, a button at y 190 that is
        // 25 px high counts as 10 px, which fails the caller's check for more than 10.
        const QRect inBox = QRect(button->mapTo(box, QPoint()), button->size()) & box->rect();
        // A hidden button gives an empty rectangle, so it fails that same check instead of being
        // skipped.
        fit.buttons.append(button->isVisible() ? inBox.translated(box->mapToGlobal(QPoint())) : QRect());
    }
    fit.text = box->text();
    // U+200B, the zero width space, lets a long word wrap without showing anything. It is stripped
    // before texts are compared, so a label holding such marks still matches.
    const QString mark(QChar(0x200B));
    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    // Finds the label by its content, because a message box can hold other labels, such as the one
    // for its icon.
    const auto found = std::find_if(labels.begin(), labels.end(), [&](QLabel* label) {
        return label->isVisible() && !label->text().isEmpty() &&
               QString(label->text()).remove(mark) == fit.text;
    });
    // Without a match, shown stays empty, and the caller's comparison of shown with text then
    // fails.
    if (found == labels.end())
        return fit;
    QLabel* label = *found;
    fit.shown = QString(label->text()).remove(mark);
    // Lays the text out again with its break marks kept, since they decide where lines may end.
    // The height is unlimited so that nothing is cut, and a word that cannot break makes the
    // result wider than the label.
    const QRect wrapped = label->fontMetrics().boundingRect(
        QRect(0, 0, label->width(), QWIDGETSIZE_MAX), Qt::TextWordWrap | Qt::TextExpandTabs, label->text());
    fit.lineWidth = wrapped.width();
    fit.textHeight = wrapped.height();
    fit.labelWidth = label->width();
    fit.labelHeight = label->height();
    // In a scroll area: as wide as its viewport, as tall as it scrolls. Else what the box shows of it.
    auto* area = qobject_cast<QScrollArea*>(label->parentWidget()->parentWidget());
    // QScrollArea puts its widget inside the viewport, hence the two steps up from the label. A
    // label placed elsewhere gives null or an area that does not hold it, and takes the other
    // branch.
    if (area != nullptr && area->widget() == label) {
        const QRect viewport =
            QRect(area->viewport()->mapTo(box, QPoint()), area->viewport()->size()) & box->rect();
        fit.areaWidth = viewport.width();
        // The scroll bar's maximum is how far the text can move: a viewport of 200 px and a
        // maximum of 300 reach 500 px of label.
        fit.reachableHeight = viewport.height() + area->verticalScrollBar()->maximum();
        fit.shownHeight = viewport.height();
    } else {
        // Without scrolling, whatever lies beyond the box's edge is out of reach, so reachable and
        // shown height are the same.
        const QRect shown = QRect(label->mapTo(box, QPoint()), label->size()) & box->rect();
        fit.areaWidth = shown.width();
        fit.reachableHeight = shown.height();
        fit.shownHeight = shown.height();
    }
    return fit;
}

// Writes a rectangle for failure messages, such as "240x320 at 0,0".
QString describe(const QRect& r) {
    return QString("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Every kind of box, on the handheld's screen and on one turned sideways (see main()), over a window or
// with none open, with texts that are short, long, made of a word wider than the screen, or taller than it.
void TestDialogs::boxFitsTheScreen_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("text");

    const QString sentence = QString::fromUtf8("Etiqueta: 999 não pertence a essa transferência!");
    QString server = QString::fromUtf8("O servidor recusou a operação: ");
    // Adds whole sentences until there are at least 300 characters; the cut that follows makes it
    // exactly 300, perhaps in mid-word.
    while (server.size() < 300)
        server += QString::fromUtf8("a etiqueta lida já foi conferida em outra carga e não pode ser usada ");
    server.truncate(300);
    // Sixty digits without a space give word wrap no natural place to break.
    const QString run = QString::fromUtf8("Etiqueta não encontrada: ") + QString("1234567890").repeated(6);
    QStringList lines;
    // With an 11 px font, 40 lines take roughly 440 px or more, beyond the height of either screen
    // (320 and 240).
    for (int i = 1; i <= 40; ++i)
        lines << QString("Linha %1 da mensagem do servidor").arg(i);
    const QString tall = lines.join("\r\n");

    // Positions in QApplication::screens(), in the order main() lists them; -1 means that no
    // window is open and the primary screen is expected.
    const int noWindow = -1, handheld = 0, sideways = 1;
    QTest::newRow("short message") << int(DialogKind::Message) << handheld << "Validado com Sucesso!";
    QTest::newRow("sentence warning") << int(DialogKind::Warning) << handheld << sentence;
    QTest::newRow("300 characters information") << int(DialogKind::Information) << handheld << server;
    QTest::newRow("60-digit run warning") << int(DialogKind::Warning) << handheld << run;
    QTest::newRow("40 lines question") << int(DialogKind::Question) << handheld << tall;
    QTest::newRow("300 characters, sideways") << int(DialogKind::Message) << sideways << server;
    QTest::newRow("60-digit run, sideways") << int(DialogKind::Information) << sideways << run;
    QTest::newRow("40 lines question, sideways") << int(DialogKind::Question) << sideways << tall;
    QTest::newRow("300 characters, no window open") << int(DialogKind::Warning) << noWindow << server;
    QTest::newRow("40 lines, no window open") << int(DialogKind::Information) << noWindow << tall;
}

void TestDialogs::boxFitsTheScreen() {
    QFETCH(int, kind);
    QFETCH(int, screen);
    QFETCH(QString, text);

    // Fails here, rather than in at(), if the screens from main() were not set up. The value -1
    // passes.
    QVERIFY(screen < QApplication::screens().size());
    QScreen* target = screen < 0 ? QApplication::primaryScreen() : QApplication::screens().at(screen);
    // The window the operator is working in, on that screen: the box's owner.
    QWidget window;
    QWidget* owner = nullptr;
    if (screen >= 0) {
        owner = &window;
        owner->setScreen(target);
        // Leaves a margin inside the screen: on the 240x320 one the window gets 220x280.
        owner->setGeometry(target->availableGeometry().adjusted(10, 30, -10, -10));
        owner->show();
        owner->activateWindow();
        // message(), warning() and question() are given no owner, so the window has to be active
        // before the box opens for it to point to the expected screen.
        QVERIFY(QTest::qWaitForWindowActive(owner));
    }
    QCOMPARE(QApplication::activeWindow(), owner);

    Fit fit;
    // Measures first, then clicks, as the click closes the box. The default button suits every
    // kind here, whether the box offers Ok or Yes and No; the answer plays no part in this test.
    const auto watch = testsupport::whenModal<QMessageBox>([&fit](QMessageBox* box) {
        fit = measure(box);
        box->defaultButton()->click();
    });
    MessageBoxDialogs boxes;
    switch (DialogKind(kind)) {
    case DialogKind::Message:
        boxes.message(text);
        break;
    case DialogKind::Warning:
        boxes.warning(text);
        break;
    case DialogKind::Information:
        boxes.information(owner, "Aviso", text);
        break;
    case DialogKind::Question:
        boxes.question("Palete", text);
        break;
    }
    QVERIFY(watch->acted());

    // Checked first: a box on the wrong screen would make the size checks below meaningless.
    QCOMPARE(fit.available, target->availableGeometry());
    QVERIFY2(fit.available.contains(fit.frame),
             qPrintable("box " + describe(fit.frame) + " on a screen of " + describe(fit.available)));
    QCOMPARE(fit.buttons.size(), DialogKind(kind) == DialogKind::Question ? 2 : 1);
    for (const QRect& button : fit.buttons) {
        QVERIFY2(button.height() > 10 && fit.available.contains(button),
                 qPrintable("button " + describe(button) + " on a screen of " + describe(fit.available)));
    }

    QCOMPARE(fit.text, QString(text).replace("\r\n", "\n"));
    QCOMPARE(fit.shown, fit.text);
    // Sideways nothing may be lost or need scrolling: the widest line fits the label, and the
    // label fits the width it is shown in.
    QVERIFY2(fit.lineWidth <= fit.labelWidth && fit.labelWidth <= fit.areaWidth,
             qPrintable(QString("lines of %1 px in a label of %2 px shown %3 px wide")
                            .arg(fit.lineWidth)
                            .arg(fit.labelWidth)
                            .arg(fit.areaWidth)));
    // Downwards it is enough that the whole label can be reached, so a tall text may scroll.
    QVERIFY2(fit.textHeight <= fit.labelHeight && fit.labelHeight <= fit.reachableHeight,
             qPrintable(QString("text of %1 px in a label of %2 px, %3 px of it reachable")
                            .arg(fit.textHeight)
                            .arg(fit.labelHeight)
                            .arg(fit.reachableHeight)));
    // Scrolling only when the screen is too short for the whole text.
    QVERIFY2(fit.labelHeight <= fit.shownHeight || fit.frame.height() > fit.available.height() - 20,
             qPrintable("text scrolls in a box of " + describe(fit.frame) + " on a screen of " +
                        describe(fit.available)));
}

// A watch that never matches fails the test (expected here) and closes the box that blocks it.
void TestDialogs::modalWatchTimesOutAndUnblocks() {
    const auto watch = testsupport::whenModal(
        testsupport::modalNamed("NaoExiste"), [](QWidget*) {}, 300);
    // Has to come before the box opens, because the failure is reported while message() is still
    // blocking. Continue lets the checks after it run.
    QEXPECT_FAIL("", "the expected modal widget never comes", Continue);
    MessageBoxDialogs().message("bloqueia");
    QVERIFY(watch->failed());
    QVERIFY(!watch->acted());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestDialogs::recorderAnswersWithoutWindows() {
    // Remembers which object answers now, to check that the recorder's destructor puts it back.
    platform::Dialogs* before = &platform::dialogs();
    {
        testsupport::DialogRecorder recorder;
        QCOMPARE(&platform::dialogs(), static_cast<platform::Dialogs*>(&recorder));
        recorder.setDefaultAnswer(false);
        // Holds for one question only: the first gets true, the second falls back to the default,
        // false.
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

void TestDialogs::errorHandler_data() {
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("shown");
    // An empty text means that no dialog may appear at all.
    QTest::newRow("nothing thrown") << 0 << QString();
    QTest::newRow("std::exception") << 1 << QString::fromUtf8("Não foi possível criar a pasta");
    QTest::newRow("unknown type") << 2 << "Ocorreu um erro inesperado.";
}

void TestDialogs::errorHandler() {
    QFETCH(int, thrown);
    QFETCH(QString, shown);

    testsupport::DialogRecorder recorder;
    bool ran = false;
    // Runs the function before returning, so ran and the recorder can be read straight after. The
    // exceptions thrown inside must not get past it.
    platform::guarded([&] {
        ran = true;
        if (thrown == 1)
            throw std::runtime_error("Não foi possível criar a pasta");
        // An int has no what(), so the fixed text for unknown errors is expected.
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

// Written out instead of using QTEST_MAIN, which would create the application before the screens
// could be set up.
int main(int argc, char* argv[]) {
    // The handheld's screen, and beside it a screen turned sideways: boxes must fit whichever they are on.
    QTemporaryDir folder;
    QFile config(folder.filePath("screens.json"));
    if (!folder.isValid() || !config.open(QIODevice::WriteOnly))
        return 1;
    // The second screen starts at x 240, just where the first one ends, so the two touch without
    // overlapping.
    config.write(R"({"screens": [
        {"name": "handheld", "x": 0, "y": 0, "width": 240, "height": 320},
        {"name": "sideways", "x": 240, "y": 0, "width": 320, "height": 240}]})");
    // Closing flushes the text to disk, so the plugin finds the whole file. The folder deletes
    // itself only when main() ends.
    config.close();
    // Has to be set before QApplication is constructed, as a later change would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());

    QApplication app(argc, argv);
    TestDialogs test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
