// Colours as the eye reads them: the relative luminance of a colour and the
// contrast ratio of two (the web's accessibility measure, 1 to 21; text
// reads well from 4.5), and a colour moved part of the way to another.
#pragma once

#include <algorithm>
#include <cmath>

#include "analysis/Editor.h"

namespace korvex {

[[nodiscard]] inline double Luminance(Colour colour) noexcept {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour & 0xFF) + 0.7152 * linear((colour >> 8) & 0xFF) +
           0.0722 * linear((colour >> 16) & 0xFF);
}

[[nodiscard]] inline double Contrast(Colour a, Colour b) noexcept {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `from` moved weight/255 of the way to `to`, channel by channel.
[[nodiscard]] inline Colour Blend(Colour from, Colour to, int weight) noexcept {
    Colour blended = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int f = (from >> shift) & 0xFF, t = (to >> shift) & 0xFF;
        const int channel = f + ((t - f) * weight + (t >= f ? 127 : -127)) / 255;
        blended |= std::clamp(channel, 0, 255) << shift;
    }
    return blended;
}

}  // namespace korvex
