#pragma once

#include <optional>
#include <string_view>

#include "platform/input/input.h"
#include "platform/math.h"

// What the browser presenter translates from the page's events into the engine's input: plain
// functions, so the desktop's tests check them too.
namespace platform::window::browser {

/// The game's key for a KeyboardEvent.code ("KeyA", "Digit1", "ArrowLeft", "Space", …).
std::optional<Key> keyFromCode(std::string_view code);

/// Buttons and sticks of a gamepad in the Gamepad API's "standard" layout.
std::optional<GamepadButton> padButtonFromStandard(int index);
std::optional<GamepadAxis> padAxisFromStandard(int index);
/// Indexes of the analog triggers among the standard buttons.
inline constexpr int kStandardLeftTrigger = 6;
inline constexpr int kStandardRightTrigger = 7;

/// The device's tilt as the engine wants it (gravity in g along the screen's right, up and out
/// of it, so a phone lying flat reads (0, 0, -1)) from a devicemotion event's
/// accelerationIncludingGravity (m/s², the reaction to gravity, in the device's own axes) and
/// the screen's orientation angle in degrees (90: the device turned a quarter anticlockwise).
Vec3 tiltFromMotion(Vec3 accelerationIncludingGravity, int orientationDegrees);

/// Size in device pixels the game draws at for a canvas of `cssWidth` x `cssHeight` CSS pixels
/// on a screen of `pixelRatio` device pixels each, capped at `maxRatio` (phones with three
/// pixels a point would pay nine times the fill for little gain) and at `maxHeight` rows when
/// the game asks for a lower resolution (0: no such request). Never below 1 x 1.
struct DrawSize {
    int width, height;
};
DrawSize drawSize(double cssWidth, double cssHeight, double pixelRatio, double maxRatio, int maxHeight);

} // namespace platform::window::browser
