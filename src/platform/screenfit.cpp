#include "screenfit.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>

namespace platform {

ScreenFit fitScreen(QSize screenPixels, QSize designSize, ScreenFit::Mode mode) {
    ScreenFit fit;
    const bool known = !screenPixels.isEmpty() && !designSize.isEmpty();
    fit.fullScreen = mode == ScreenFit::Mode::FullScreen || (mode == ScreenFit::Mode::Automatic && known &&
                                                             screenPixels.height() >= screenPixels.width());
    if (!known)
        return fit;
    const double height = fit.fullScreen ? screenPixels.height() : screenPixels.height() * 0.9;
    const double fits =
        std::min(double(screenPixels.width()) / designSize.width(), height / designSize.height());
    fit.scale = std::max(1.0, std::floor(fits * 2) / 2);
    return fit;
}

std::optional<QSize> xScreenPixels() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    int number = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &number);
    std::optional<QSize> size;
    if (xcb_connection_has_error(connection) == 0) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < number && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem > 0)
            size = QSize(screens.data->width_in_pixels, screens.data->height_in_pixels);
    }
    xcb_disconnect(connection);
    return size;
}

namespace {

// Whether Qt will open its windows on X: the platform the user chose, or Qt's own choice on a desktop
// that offers X.
bool runsOnX() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb");
}

} // namespace

std::optional<double> prepareScreenScale(QSize designSize, ScreenFit::Mode mode,
                                         std::optional<double> scale) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return std::nullopt;
    if (!scale && runsOnX()) {
        if (const std::optional<QSize> screen = xScreenPixels())
            scale = fitScreen(*screen, designSize, mode).scale;
    }
    if (!scale)
        return std::nullopt;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(*scale));
    // The scale is chosen for the screen's size in pixels: the screen's own high-DPI setting would
    // multiply it.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return scale;
}

} // namespace platform
