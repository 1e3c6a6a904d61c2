// The browser presenter's translations of page events, checked on the desktop.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/window/browser_input.h"

using namespace platform;
using namespace platform::window::browser;

namespace {

TEST(BrowserInput, KeyboardCodesMapToTheGamesKeys)
{
    const std::pair<const char*, Key> cases[] = {
        {"KeyA", Key::A},          {"KeyZ", Key::Z},           {"Digit0", Key::Alpha0},    {"Digit9", Key::Alpha9},
        {"F1", Key::F1},           {"F12", Key::F12},          {"Space", Key::Space},      {"Enter", Key::Return},
        {"NumpadEnter", Key::Return}, {"ArrowLeft", Key::LeftArrow}, {"ShiftRight", Key::RightShift},
        {"Escape", Key::Escape},
    };
    for (const auto& [code, key] : cases) {
        const auto got = keyFromCode(code);
        ASSERT_TRUE(got.has_value()) << code;
        EXPECT_EQ(*got, key) << code;
    }
    // Near misses and keys the game has no use for stay with the page.
    for (const char* code : {"", "Key", "KeyAB", "Keya", "Digit10", "F0", "F13", "F1x", "Numpad5", "MetaLeft"})
        EXPECT_FALSE(keyFromCode(code).has_value()) << code;
}

TEST(BrowserInput, StandardGamepadLayout)
{
    EXPECT_EQ(padButtonFromStandard(0), GamepadButton::South);
    EXPECT_EQ(padButtonFromStandard(3), GamepadButton::North);
    EXPECT_EQ(padButtonFromStandard(9), GamepadButton::Start);
    EXPECT_EQ(padButtonFromStandard(15), GamepadButton::DpadRight);
    // The triggers are analog axes, not buttons.
    EXPECT_FALSE(padButtonFromStandard(kStandardLeftTrigger).has_value());
    EXPECT_FALSE(padButtonFromStandard(kStandardRightTrigger).has_value());
    EXPECT_FALSE(padButtonFromStandard(16).has_value());
    EXPECT_EQ(padAxisFromStandard(1), GamepadAxis::LeftY);
    EXPECT_FALSE(padAxisFromStandard(4).has_value());
}

TEST(BrowserInput, TiltFollowsTheScreenNotTheDevice)
{
    constexpr float g = 9.80665f;
    // Lying flat, face up: the reaction to gravity points out of the screen; gravity itself
    // reads (0, 0, -1) whatever the orientation.
    for (int angle : {0, 90, 180, 270, -90})
        EXPECT_NEAR(tiltFromMotion({0, 0, g}, angle).z, -1.0f, 1e-5f) << angle;

    // Held upright, then tipped so gravity pulls towards the device's right edge (+x).
    struct Case {
        int angle;
        Vec3 expected;
    };
    const Case cases[] = {
        {0, {1, 0, 0}},   // portrait: the device's right is the screen's right
        {90, {0, 1, 0}},  // turned anticlockwise: that edge is now the top of the screen
        {180, {-1, 0, 0}},
        {270, {0, -1, 0}},
        {-90, {0, -1, 0}}, // some browsers say -90 for 270
        {450, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 t = tiltFromMotion({-g, 0, 0}, c.angle);
        EXPECT_NEAR(t.x, c.expected.x, 1e-5f) << c.angle;
        EXPECT_NEAR(t.y, c.expected.y, 1e-5f) << c.angle;
    }
}

TEST(BrowserInput, DrawSizeFollowsTheCanvasWithinItsCaps)
{
    auto size = drawSize(800, 450, 1.0, 2.0, 0);
    EXPECT_EQ(size.width, 800);
    EXPECT_EQ(size.height, 450);
    size = drawSize(800, 450, 3.0, 2.0, 0); // a dense phone screen draws at two pixels a point
    EXPECT_EQ(size.width, 1600);
    EXPECT_EQ(size.height, 900);
    size = drawSize(800, 450, 2.0, 2.0, 720); // the game's resolution caps the rows, keeping the shape
    EXPECT_EQ(size.width, 1280);
    EXPECT_EQ(size.height, 720);
    size = drawSize(800, 450, 1.0, 2.0, 1080); // never above the canvas's own size
    EXPECT_EQ(size.height, 450);
    // A hidden canvas or a broken ratio still gives a drawable frame.
    size = drawSize(0, 0, 0.0, 2.0, 0);
    EXPECT_EQ(size.width, 1);
    EXPECT_EQ(size.height, 1);
    size = drawSize(640, 360, std::nan(""), 2.0, 0);
    EXPECT_EQ(size.width, 640);
}

} // namespace
