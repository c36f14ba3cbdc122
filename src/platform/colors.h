#pragma once

#include <QColor>

namespace platform {

// Colour values as the device's toolkit stores them: red in the low byte, blue in the high one.
constexpr QRgb rgbFromBgr(int bgr)
{
    return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

inline QColor colorFromBgr(int bgr) { return QColor(rgbFromBgr(bgr)); }

} // namespace platform
