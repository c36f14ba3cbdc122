#include "screenfit.h"
#include "windowplacement.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <optional>

using platform::ScreenFit;
using Mode = ScreenFit::Mode;

namespace {

const QSize Design(240, 320);

// Sets (or with a null value unsets) an environment variable for one case, and puts it back after.
class Variable {
public:
    Variable(const char* name, const QByteArray& value)
        : name_(name)
        , was_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        set(value.isNull() ? std::nullopt : std::optional(value));
    }
    ~Variable() { set(was_); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    void set(const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }

    const char* name_;
    std::optional<QByteArray> was_;
};

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void fit_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("fullScreen");
        // Handhelds: portrait, full screen, the design as wide as the screen allows in half steps.
        QTest::newRow("240x320") << QSize(240, 320) << Mode::Automatic << 1.0 << true;
        QTest::newRow("480x800") << QSize(480, 800) << Mode::Automatic << 2.0 << true;
        QTest::newRow("720x1280") << QSize(720, 1280) << Mode::Automatic << 3.0 << true;
        QTest::newRow("1080x1920") << QSize(1080, 1920) << Mode::Automatic << 4.5 << true;
        QTest::newRow("600x1024") << QSize(600, 1024) << Mode::Automatic << 2.5 << true;
        QTest::newRow("between steps") << QSize(320, 480) << Mode::Automatic << 1.0 << true;
        QTest::newRow("square") << QSize(600, 600) << Mode::Automatic << 1.5 << true;
        // Smaller than the design: never shrunk.
        QTest::newRow("smaller") << QSize(200, 260) << Mode::Automatic << 1.0 << true;
        // Desktops: landscape, a window, a tenth of the height kept for panels and frame.
        QTest::newRow("1920x1080") << QSize(1920, 1080) << Mode::Automatic << 3.0 << false;
        QTest::newRow("1366x768") << QSize(1366, 768) << Mode::Automatic << 2.0 << false;
        QTest::newRow("800x600") << QSize(800, 600) << Mode::Automatic << 1.5 << false;
        QTest::newRow("3840x2160") << QSize(3840, 2160) << Mode::Automatic << 6.0 << false;
        // Asked for: the mode as asked, the scale for it.
        QTest::newRow("window on a handheld") << QSize(720, 1280) << Mode::Window << 3.0 << false;
        QTest::newRow("window, short screen") << QSize(480, 640) << Mode::Window << 1.5 << false;
        QTest::newRow("full screen on a desktop") << QSize(1920, 1080) << Mode::FullScreen << 3.0 << true;
        // Nothing known of the screen: Qt's scale.
        QTest::newRow("unknown") << QSize() << Mode::Automatic << 1.0 << false;
        QTest::newRow("unknown, full screen") << QSize() << Mode::FullScreen << 1.0 << true;
    }

    void fit() {
        QFETCH(QSize, screen);
        QFETCH(Mode, mode);
        QFETCH(double, scale);
        QFETCH(bool, fullScreen);
        const ScreenFit fit = platform::fitScreen(screen, Design, mode);
        QCOMPARE(fit.scale, scale);
        QCOMPARE(fit.fullScreen, fullScreen);
    }

    // What the process tells Qt before it starts: a scale asked for; the user's own QT_SCALE_FACTOR and
    // QT_ENABLE_HIGHDPI_SCALING are kept; off X with nothing asked, nothing is set.
    void scaleForQt_data() {
        QTest::addColumn<QByteArray>("userScale");
        QTest::addColumn<QByteArray>("userHighDpi");
        QTest::addColumn<double>("asked");
        QTest::addColumn<QByteArray>("scale");
        QTest::addColumn<QByteArray>("highDpi");
        const QByteArray none;
        QTest::newRow("asked") << none << none << 2.0 << QByteArray("2") << QByteArray("0");
        QTest::newRow("half step") << none << none << 2.5 << QByteArray("2.5") << QByteArray("0");
        QTest::newRow("user's scale kept") << QByteArray("1.25") << none << 2.0 << QByteArray("1.25") << none;
        QTest::newRow("user's high-DPI kept")
            << none << QByteArray("1") << 3.0 << QByteArray("3") << QByteArray("1");
        QTest::newRow("off X, nothing asked") << none << none << 0.0 << none << none;
    }

    void scaleForQt() {
        QFETCH(QByteArray, userScale);
        QFETCH(QByteArray, userHighDpi);
        QFETCH(double, asked);
        QFETCH(QByteArray, scale);
        QFETCH(QByteArray, highDpi);
        const Variable platformName("QT_QPA_PLATFORM", "offscreen");
        const Variable scaleFactor("QT_SCALE_FACTOR", userScale);
        const Variable highDpiScaling("QT_ENABLE_HIGHDPI_SCALING", userHighDpi);
        platform::prepareScreenScale(Design, Mode::Automatic,
                                     asked > 0 ? std::optional(asked) : std::nullopt);
        QCOMPARE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : QByteArray(),
                 scale);
        QCOMPARE(qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING") ? qgetenv("QT_ENABLE_HIGHDPI_SCALING")
                                                                        : QByteArray(),
                 highDpi);
    }

    // Full screen, a window fills its screen; as a window, it takes the design's size in the middle of the
    // screen, or the place and size of the window it is opened from.
    void placement() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

        platform::setFullScreenWindows(true);
        QWidget full;
        platform::fillDisplay(&full, Design);
        QCOMPARE(full.geometry(), screen);
        full.show();
        QVERIFY(QTest::qWaitForWindowExposed(&full));
        QVERIFY(full.isFullScreen());
        QCOMPARE(full.geometry(), screen);
        full.hide();

        platform::setFullScreenWindows(false);
        QWidget first;
        platform::fillDisplay(&first, Design);
        QCOMPARE(first.size(), Design);
        QCOMPARE(first.geometry().center(), available.center());

        // The operator moved and stretched the program's window: the next screen opens over it.
        first.setGeometry(10, 20, 300, 500);
        first.show();
        QApplication::setActiveWindow(&first);
        QVERIFY(QTest::qWaitForWindowActive(&first));
        QWidget next;
        platform::fillDisplay(&next, Design);
        QCOMPARE(next.geometry(), first.geometry());
        QVERIFY(!next.isFullScreen());
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
