#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cameras/level_sweep.h"
#include "progress/level_intro.h"
#include "support/driving_level.h"

namespace {

using game::LevelSweep;
using platform::Vec3;

/// A shipped car level, opened as the player enters it: the sweep is on its way.
struct SweepLevel {
    explicit SweepLevel(int controll = 0) { level.open(0, controll); }

    LevelSweep& sweep() { return *level.t.scene().findObjectOfType<LevelSweep>(); }
    game::LevelIntro& intro() { return *level.t.scene().findObjectOfType<game::LevelIntro>(); }
    Vec3 camera() { return sweep().transform().position(); }
    Vec3 restingView() { return sweep().chase->restingView().value().position; }
    float clock()
    {
        game::ParkingManager* m = level.manager();
        return m->minutes * 60.0f + m->seconds;
    }

    testing_support::DrivingLevel level;
};

TEST(LevelSweep, TheClockWaitsForItAndItEndsOnTheChaseView)
{
    SweepLevel s;
    ASSERT_TRUE(s.sweep().sweeping());
    ASSERT_TRUE(s.intro().holds(LevelSweep::kIntroPart));
    // Only the sweep holds the clock from here (the fade-in would hide a clock that ran).
    s.intro().release("fade");
    const float full = s.clock();
    int frames = 0;
    for (; s.sweep().sweeping() && frames < 600; ++frames) {
        ASSERT_FLOAT_EQ(s.clock(), full) << "after " << frames << " frames of the sweep";
        s.level.t.step();
    }
    // open() ran the level until its controls started (a third of a second).
    EXPECT_LT(frames / 60.0, LevelSweep::kDuration);
    EXPECT_GT(frames / 60.0, LevelSweep::kDuration - 0.6) << "it lasts its length from the level's start";
    EXPECT_FALSE(s.intro().holds(LevelSweep::kIntroPart));
    EXPECT_LT(glm::distance(s.camera(), s.restingView()), 0.01f) << "the last frame is the chase view";

    // The chase camera carries on from there without a jump, and the clock runs.
    const Vec3 handedOver = s.camera();
    s.level.seconds(1.0);
    EXPECT_LT(glm::distance(s.camera(), handedOver), 0.05f);
    EXPECT_NEAR(s.clock(), full - 1.0f, 0.05f);
}

TEST(LevelSweep, StartsHighOverTheParkingPlaceAndFliesOverTheVehicle)
{
    SweepLevel s;
    const Vec3 place = s.sweep().place->position();
    const LevelSweep& sweep = s.sweep();
    EXPECT_EQ(sweep.opening().lookAt, place);
    EXPECT_GT(sweep.opening().position.y, s.restingView().y + 3.0f);
    float lowest = 1e9f;
    while (s.sweep().sweeping()) {
        s.level.t.step();
        lowest = std::min(lowest, s.camera().y);
    }
    EXPECT_GT(lowest, s.restingView().y - 0.01f) << "the flight never dips below the chase height";
}

/// One kind of input the player can give, and whether it cuts the sweep short.
struct Poke {
    const char* name;
    std::function<void(testing_support::DrivingLevel&)> give;
    bool skips;
    int controll = 0; // the saved control mode
};

class SweepInput : public testing::TestWithParam<Poke> {};

TEST_P(SweepInput, CutsToTheChaseViewOrNot)
{
    const Poke& poke = GetParam();
    SweepLevel s(poke.controll);
    s.level.t.step(10);
    ASSERT_TRUE(s.sweep().sweeping());
    poke.give(s.level);
    s.level.t.step();
    if (!poke.skips) {
        EXPECT_TRUE(s.sweep().sweeping());
        EXPECT_TRUE(s.intro().holds(LevelSweep::kIntroPart));
        return;
    }
    EXPECT_FALSE(s.sweep().sweeping());
    EXPECT_FALSE(s.intro().holds(LevelSweep::kIntroPart));
    EXPECT_LT(glm::distance(s.camera(), s.restingView()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    LevelSweep, SweepInput,
    testing::Values(
        Poke{"Key", [](auto& l) { l.t.pressKey(platform::Key::Space); }, true},
        Poke{"Touch", [](auto& l) { l.t.tap({300.0f, 300.0f}); }, true},
        Poke{"RightClick", [](auto& l) { l.t->input().setMouseButton(1, true); }, true},
        Poke{"PadButton", [](auto& l) {
                 l.t->input().setGamepadConnected(true);
                 l.t->input().setGamepadButton(platform::GamepadButton::South, true);
             }, true},
        Poke{"PadStick", [](auto& l) {
                 l.t->input().setGamepadConnected(true);
                 l.t->input().setGamepadAxis(platform::GamepadAxis::LeftX, -0.9f);
             }, true},
        Poke{"PadDrift", [](auto& l) {
                 l.t->input().setGamepadConnected(true);
                 l.t->input().setGamepadAxis(platform::GamepadAxis::LeftX, 0.1f);
             }, false},
        Poke{"Accelerator", [](auto& l) { l.input().Throttle(); }, true},
        Poke{"Reverse", [](auto& l) { l.input().ToggleReverse(); }, true},
        Poke{"Arrow", [](auto& l) { l.input().Steer(true); }, true},
        // In the tilt mode steering comes from how the phone is held: not input.
        Poke{"Tilt", [](auto& l) { l.t->input().setAcceleration({0.6f, -0.8f, 0.0f}); }, false, 2}),
    [](const testing::TestParamInfo<Poke>& p) { return std::string(p.param.name); });

TEST(LevelSweep, AReplaySweepsAgain)
{
    SweepLevel s;
    s.level.t.pressKey(platform::Key::Space);
    ASSERT_FALSE(s.sweep().sweeping());
    s.level.t->scenes().reloadActive();
    s.level.t.step();
    EXPECT_TRUE(s.sweep().sweeping());
    EXPECT_TRUE(s.intro().holds(LevelSweep::kIntroPart));
}

} // namespace
