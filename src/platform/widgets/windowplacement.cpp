#include "windowplacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

bool fullScreen = false;
// Marks the windows placed here, the program's own: any other window (a tool's, a test's) is no opener.
constexpr char placedProperty[] = "platform.fillsDisplay";

} // namespace

void setFullScreenWindows(bool on) {
    fullScreen = on;
}

bool fullScreenWindows() {
    return fullScreen;
}

bool fullScreenOnPrimaryScreen(QSize designSize, ScreenFit::Mode mode) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen != nullptr ? screen->size() * screen->devicePixelRatio() : QSize();
    return fitScreen(pixels, designSize, mode).fullScreen;
}

void fillDisplay(QWidget* window, QSize designSize) {
    window->setProperty(placedProperty, true);
    if (fullScreen) {
        const QScreen* screen = window->screen();
        window->setGeometry(screen->geometry());
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
        return;
    }
    // The window the operator works in: the new one takes its place.
    if (const QWidget* opener = QApplication::activeWindow();
        opener != nullptr && opener != window && opener->property(placedProperty).toBool() &&
        opener->isVisible() && !opener->isFullScreen()) {
        window->setGeometry(opener->geometry());
        return;
    }
    QRect place(QPoint(), designSize);
    place.moveCenter(window->screen()->availableGeometry().center());
    window->setGeometry(place);
}

} // namespace platform
