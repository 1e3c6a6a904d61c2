#pragma once

namespace platform::window {

/// A rectangle of the desktop in screen coordinates (top-left origin).
struct DesktopBox {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const DesktopBox&, const DesktopBox&) = default;
};

/// The frame a window manager draws round a window (zeros without one).
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

/// Where a window asked to be `askedW` x `askedH` goes: the largest size of the asked shape
/// whose window, frame included, fits `usable`, moved only as far as it takes to lie inside
/// it (a window grown in place would put part of the game off the display).
DesktopBox fitWindow(const DesktopBox& usable, const DesktopBox& window, const WindowFrame& frame, int askedW, int askedH);

} // namespace platform::window
