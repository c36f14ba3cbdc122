#pragma once

#include <QColor>

namespace platform {

// Colour values as the device's toolkit stores them: red in the low byte, blue in the high one.
inline QColor colorFromBgr(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace platform
