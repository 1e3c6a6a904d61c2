/*
 * Turns the browser's key codes, gamepad indexes, motion readings and canvas sizes into the
 * engine's own terms. The functions keep no state and call nothing of the page, so they can run in
 * any order; the presenter calls them from its event listeners, its gamepad poll and its size
 * refresh. Codes and indexes with no counterpart give nullopt, which the presenter skips or, for
 * gamepad buttons, tries as triggers.
 */
#include "platform/window/browser_input.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::window::browser {

namespace {
constexpr float kStandardGravity = 9.80665f; // m/s² in one g

constexpr std::pair<std::string_view, Key> kNamedKeys[] = {
    {"Space", Key::Space},
    {"Escape", Key::Escape},
    {"Enter", Key::Return},
    {"NumpadEnter", Key::Return},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"ShiftLeft", Key::LeftShift},
    {"ShiftRight", Key::RightShift},
    {"ControlLeft", Key::LeftControl},
    {"ControlRight", Key::RightControl},
    {"ArrowUp", Key::UpArrow},
    {"ArrowDown", Key::DownArrow},
    {"ArrowLeft", Key::LeftArrow},
    {"ArrowRight", Key::RightArrow},
};

std::optional<int> numberAfter(std::string_view code, std::string_view prefix, int min, int max)
{
    if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return std::nullopt;
    int value = 0;
    for (char c : code.substr(prefix.size())) {
        // Testing the value before it grows stops a long run of digits from overflowing the int;
        // the last digit's result is checked after the loop.
        if (c < '0' || c > '9' || value > max) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

// Relies on the letters, the digits and F1 to F12 each being consecutive in Key: "KeyC" is Key::A
// + 2.
Key offset(Key first, int n) { return static_cast<Key>(static_cast<int>(first) + n); }
} // namespace

std::optional<Key> keyFromCode(std::string_view code)
{
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return offset(Key::A, code[3] - 'A');
    if (auto digit = numberAfter(code, "Digit", 0, 9)) return offset(Key::Alpha0, *digit);
    if (auto f = numberAfter(code, "F", 1, 12)) return offset(Key::F1, *f - 1);
    for (const auto& [name, key] : kNamedKeys)
        if (name == code) return key;
    return std::nullopt;
}

std::optional<GamepadButton> padButtonFromStandard(int index)
{
    // Indexes 6 and 7 must stay unmapped: the presenter tries them as trigger axes only after a
    // nullopt here.
    switch (index) {
    case 0: return GamepadButton::South;
    case 1: return GamepadButton::East;
    case 2: return GamepadButton::West;
    case 3: return GamepadButton::North;
    case 4: return GamepadButton::LeftShoulder;
    case 5: return GamepadButton::RightShoulder;
    case 8: return GamepadButton::Back;
    case 9: return GamepadButton::Start;
    case 12: return GamepadButton::DpadUp;
    case 13: return GamepadButton::DpadDown;
    case 14: return GamepadButton::DpadLeft;
    case 15: return GamepadButton::DpadRight;
    default: return std::nullopt; // triggers (analog), stick presses, the home button
    }
}

std::optional<GamepadAxis> padAxisFromStandard(int index)
{
    switch (index) {
    case 0: return GamepadAxis::LeftX;
    case 1: return GamepadAxis::LeftY;
    case 2: return GamepadAxis::RightX;
    case 3: return GamepadAxis::RightY;
    default: return std::nullopt;
    }
}

Vec3 tiltFromMotion(Vec3 a, int orientationDegrees)
{
    // Device axes to the screen's: turned anticlockwise by a quarter, the screen's right is
    // the device's -y and its up the device's +x.
    const int quarter = ((orientationDegrees % 360 + 360) % 360 + 45) / 90 % 4;
    // The quarter is rounded and wrapped, so -90 becomes 270 and then 3, and 350 becomes 0.
    Vec2 screen{a.x, a.y};
    switch (quarter) {
    case 1: screen = {-a.y, a.x}; break;
    case 2: screen = {-a.x, -a.y}; break;
    case 3: screen = {a.y, -a.x}; break;
    default: break;
    }
    // The negative divisor turns the reaction into gravity: lying flat, z = +9.8 gives about -1.
    return Vec3(screen.x, screen.y, a.z) / -kStandardGravity;
}

DrawSize drawSize(double cssWidth, double cssHeight, double pixelRatio, double maxRatio, int maxHeight)
{
    // A NaN, infinite, zero or negative ratio counts as 1.
    double ratio = std::min(std::isfinite(pixelRatio) && pixelRatio > 0.0 ? pixelRatio : 1.0, maxRatio);
    double width = std::max(cssWidth, 1.0) * ratio;
    double height = std::max(cssHeight, 1.0) * ratio;
    if (maxHeight > 0 && height > maxHeight) {
        // Width shrinks first, while height still holds the uncapped value: 1600 x 800 capped at
        // 600 rows gives 1200 x 600.
        width *= maxHeight / height;
        height = maxHeight;
    }
    return {std::max(1, static_cast<int>(std::lround(width))), std::max(1, static_cast<int>(std::lround(height)))};
}

} // namespace platform::window::browser
