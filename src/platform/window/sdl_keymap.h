#pragma once

#include <optional>

#include "platform/input/input.h"

namespace platform::window {

/// The game's key for an SDL scancode (physical position, so WASD stays WASD on any layout).
std::optional<Key> keyFromScancode(int scancode);

/// Unity-style mouse button number (0 left, 1 right, 2 middle) for an SDL button, or -1.
int mouseButtonFromSdl(int sdlButton);

} // namespace platform::window
