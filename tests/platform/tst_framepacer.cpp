// Repaints paced to frames: a lone change paints at once, a burst spends the paints in hand and then
// paints once a frame, and a held repaint always comes, showing the last change.
#include "framepacer.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

class CountingWidget : public QWidget {
public:
    int paints = 0;
    int value = 0;
    int shownValue = -1; // what the last paint showed

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        shownValue = value;
    }
};

} // namespace

class TstFramePacer : public QObject {
    Q_OBJECT

private:
    qint64 nowMs = 0;
    platform::FramePacer pacer{[this] { return nowMs; }};
    std::unique_ptr<CountingWidget> window;

    // The window changes and the event loop turns once, as when a reply is applied on the GUI thread.
    void change() {
        ++window->value;
        window->update();
        QCoreApplication::sendPostedEvents();
    }

    void nextFrame() { nowMs += platform::FramePacer::frameMs; }

private slots:
    void initTestCase() { qApp->installEventFilter(&pacer); }

    void init() {
        nextFrame();
        window = std::make_unique<CountingWidget>();
        window->resize(100, 100);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(window->shownValue, window->value);
        nextFrame();
    }

    void cleanup() { window.reset(); }

    void aLoneChangeIsPaintedAtOnce() {
        const int before = window->paints;
        change();
        QCOMPARE(window->paints, before + 1);
        QCOMPARE(window->shownValue, window->value);
    }

    void aBurstSpendsThePaintsInHandThenPaintsWithTheNextFrame() {
        const int before = window->paints;
        for (int i = 0; i < 50; ++i)
            change();
        QCOMPARE(window->paints, before + platform::FramePacer::paintsInHand);
        QVERIFY(window->shownValue < window->value);
        // Even while a zero timer keeps the loop busy, as a scanner's keys do.
        QTimer busy;
        busy.setInterval(0);
        busy.start();
        QTRY_COMPARE(window->shownValue, window->value);
        QCOMPARE(window->paints, before + platform::FramePacer::paintsInHand + 1);
    }

    void aWindowPaintsAtOnceAgainOnceAFrameHasPassed() {
        for (int i = 0; i < 50; ++i)
            change();
        QTRY_COMPARE(window->shownValue, window->value);
        nextFrame();
        const int before = window->paints;
        change();
        QCOMPARE(window->paints, before + 1);
        QCOMPARE(window->shownValue, window->value);
    }
};

QTEST_MAIN(TstFramePacer)
#include "tst_framepacer.moc"
