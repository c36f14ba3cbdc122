#pragma once

#include <QSize>

#include <optional>

namespace platform {

// How the program's windows take a display: the whole screen, as on a handheld, or one window on a desktop;
// and the scale at which a layout made for a small screen fills it.
struct ScreenFit {
    enum class Mode { Automatic, FullScreen, Window };

    double scale = 1;
    bool fullScreen = false;
    bool operator==(const ScreenFit&) const = default;
};

// The fit of a layout designed for designSize on a screen of screenPixels. Automatic takes a portrait screen
// for a handheld's (full screen) and a landscape one for a desktop's (a window). The scale is the largest
// whole or half step, at least 1, at which the design fits: the whole screen, or for a window the screen
// less a tenth of its height, kept for the desktop's panels and the window's frame. An unknown screen
// (empty size) fits at 1, in a window unless full screen is asked for.
ScreenFit fitScreen(QSize screenPixels, QSize designSize, ScreenFit::Mode mode);

// The size in pixels of the X display the program will open its windows on (DISPLAY), when it runs on X;
// nothing when there is no X display to ask.
std::optional<QSize> xScreenPixels();

// Call before the QApplication exists: Qt reads its scale only when it starts. Sets QT_SCALE_FACTOR for this
// process to the scale asked for, else to the fit of designSize on the X screen (when the program runs on
// X); with neither, Qt's own scale stays. A scale the user set in QT_SCALE_FACTOR is never replaced.
// Returns the scale set, or nothing.
std::optional<double> prepareScreenScale(QSize designSize, ScreenFit::Mode mode, std::optional<double> scale);

} // namespace platform
