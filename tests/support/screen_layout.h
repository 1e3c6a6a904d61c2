#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace platform {
class Engine;
}

namespace testing_support {

/// A shape of screen a player may hold the game on, at a phone's or tablet's 1080 rows.
struct ScreenShape {
    const char* name;
    int width;
    int height;
    platform::SafeInsets notch{}; // what a phone's notch and home bar cover
};

/// A landscape phone's notch at 1080 rows (about 44 points at 2.5 pixels each), with the
/// home bar's strip along the bottom.
inline constexpr int kNotchPixels = 110;
inline constexpr int kHomeBarPixels = 50;

/// From a 4:3 tablet to a 21:9 phone: every screen of the game must lay out on each.
/// Then the three common shapes with a notch on one side, the phone held either way round;
/// then small and odd windows and a large tablet, where rounding and wrapping differ.
inline constexpr std::array<ScreenShape, 14> kScreenShapes{{
    {"4:3", 1440, 1080},
    {"16:9", 1920, 1080},
    {"19.5:9", 2340, 1080},
    {"21:9", 2520, 1080},
    {"4:3 notch left", 1440, 1080, {kNotchPixels, 0, 0, kHomeBarPixels}},
    {"16:9 notch left", 1920, 1080, {kNotchPixels, 0, 0, kHomeBarPixels}},
    {"19.5:9 notch left", 2340, 1080, {kNotchPixels, 0, 0, kHomeBarPixels}},
    {"19.5:9 notch right", 2340, 1080, {0, 0, kNotchPixels, kHomeBarPixels}},
    {"800x600", 800, 600},
    {"960x720", 960, 720},
    {"1024x768", 1024, 768},
    {"1600x720", 1600, 720},
    {"1280x720", 1280, 720},
    {"2732x2048", 2732, 2048},
}};

/// What a player would find wrong with the screen as it is laid out now, one line per fault
/// naming the widgets by their paths:
///  - a control (button, toggle, slider, drag or touch area) or a label that leaves the safe
///    area (a full-screen backdrop may reach the edges under a notch);
///  - two controls that overlap;
///  - a control that overlaps something drawn that is not its own (a panel, a label, the clock);
///  - a control whose middle is covered, so that a tap there reaches something else;
///  - two labels whose letters run into each other.
/// Only the top layer counts: what lies under a full-screen panel is out of reach on purpose.
/// Empty when the screen is sound.
std::vector<std::string> layoutFaults(platform::Engine& engine);

/// layoutFaults at every shape of kScreenShapes, each line led by the shape's name. The
/// screen is given each size and notch as a window would report them, then put back as it was.
std::vector<std::string> layoutFaultsAtEveryShape(platform::Engine& engine);

/// A landscape phone 390 CSS pixels tall, the smallest the game lays out for.
inline constexpr ScreenShape kSmallPhone{"phone 844x390", 844, 390};
/// Every touch target at least 44 CSS pixels each way and every label's letters at least 11
/// pixels, at kSmallPhone: one line per control or label that is smaller. The screen is put
/// back as it was.
std::vector<std::string> phoneSizeFaults(platform::Engine& engine);

} // namespace testing_support
