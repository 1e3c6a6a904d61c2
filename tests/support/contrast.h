#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace support {

/// Relative luminance (WCAG) of an sRGB colour with channels 0..1.
inline double relativeLuminance(double r, double g, double b)
{
    auto lin = [](double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
inline double relativeLuminance(const platform::Color& c) { return relativeLuminance(c.r, c.g, c.b); }

/// WCAG contrast ratio of two luminances (1 to 21).
inline double contrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

} // namespace support
