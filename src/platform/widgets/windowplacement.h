#pragma once

#include "screenfit.h"

#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Where the program's windows go. Full screen, each window fills the screen it is on, as on a handheld;
// otherwise (a desktop, and the default) each window takes the design's size, in the place and at the size
// of the window it is opened from, so that the program looks like one window.
void setFullScreenWindows(bool fullScreen);
bool fullScreenWindows();

// Whether windows go full screen on the primary screen, for that mode: decided by the screen's size in
// pixels (see fitScreen). Needs the QGuiApplication.
bool fullScreenOnPrimaryScreen(QSize designSize, ScreenFit::Mode mode);

// Gives a top-level window the whole display area (see above), before it is shown.
void fillDisplay(QWidget* window, QSize designSize);

} // namespace platform
