#pragma once

// The WCAG 2 contrast ratio between a text's colour and its background's, from 1 (none) to 21 (black
// on white): 4.5 is the least for normal text to be read. Computed here, apart from the program, so that
// a test measures the colours the program paints rather than trusting the program's own sums.

#include <QColor>

#include <algorithm>
#include <cmath>

namespace testsupport {

inline double luminanciaRelativa(const QColor& cor) {
    const auto linear = [](double canal) {
        return canal <= 0.04045 ? canal / 12.92 : std::pow((canal + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(cor.redF()) + 0.7152 * linear(cor.greenF()) + 0.0722 * linear(cor.blueF());
}

inline double contraste(const QColor& a, const QColor& b) {
    const double la = luminanciaRelativa(a);
    const double lb = luminanciaRelativa(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double ContrasteMinimo = 4.5;

} // namespace testsupport
