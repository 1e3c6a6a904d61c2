#pragma once

#include <optional>

#include "platform/input/input.h"

namespace platform::window {

/// The game's key for an SDL scancode (physical position, so WASD stays WASD on any layout).
std::optional<Key> keyFromScancode(int scancode);

/// The number Input gives an SDL mouse button (0 left, 1 right, 2 middle), or -1 for any other.
int mouseButtonFromSdl(int sdlButton);

} // namespace platform::window
