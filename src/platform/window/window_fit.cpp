/*
 * Scales an asked window size down to the usable desktop, then shifts the window inside it. It is
 * plain arithmetic on the values passed in.
 */
#include "platform/window/window_fit.h"

#include <algorithm>

namespace platform::window {

DesktopBox fitWindow(const DesktopBox& usable, const DesktopBox& window, const WindowFrame& frame, int askedW, int askedH)
{
    askedW = std::max(1, askedW);
    askedH = std::max(1, askedH);
    const int maxW = std::max(1, usable.w - frame.left - frame.right), maxH = std::max(1, usable.h - frame.top - frame.bottom);
    // The 1.0 stops a window from growing beyond what was asked. Asking 1600x1200 where 1600x900
    // fits gives 0.75, so 1200x900.
    const double scale = std::min({1.0, static_cast<double>(maxW) / askedW, static_cast<double>(maxH) / askedH});
    DesktopBox out{window.x, window.y, std::max(1, static_cast<int>(askedW * scale)), std::max(1, static_cast<int>(askedH * scale))};
    // The client area's corner, so that the frame round it stays inside too.
    const int lowX = usable.x + frame.left, highX = usable.x + usable.w - frame.right - out.w;
    const int lowY = usable.y + frame.top, highY = usable.y + usable.h - frame.bottom - out.h;
    // If the framed window cannot fit, highX falls below lowX; the inner max keeps the clamp's
    // bounds ordered and the left edge wins.
    out.x = std::clamp(out.x, lowX, std::max(lowX, highX));
    out.y = std::clamp(out.y, lowY, std::max(lowY, highY));
    return out;
}

} // namespace platform::window
