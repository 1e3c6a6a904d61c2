// A phone's conventions in a level scene built as the game builds it: the pause while hidden,
// the screen kept on, and the buzz on counted hits and on completion.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/scene/scene_manager.h"
#include "progress/level_device.h"
#include "scenes/device_conventions.h"
#include "support/driving_level.h"

namespace {

using testing_support::DrivingLevel;

// Opens a level with recording hooks in place of a phone's buzzer and screen lock, then waits
// until the pause button works. Tests read the recorded calls back from buzzes and screen.
class LevelDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Device::Hooks hooks;
        hooks.vibrate = [this](int ms) { buzzes.push_back(ms); };
        hooks.keepScreenOn = [this](bool on) { screen.push_back(on); };
        // Hooks and the after-build step go in before the level opens, so that calls made while it
        // is being built are recorded too.
        level.t->device().setHooks(hooks);
        level.t->scenes().setAfterBuild(scenes::addDeviceConventions);
        level.open();
        // Past the opening sweep: the HUD's pause can be pressed.
        for (int i = 0; i < 900 && !canPress("Pause"); ++i) level.t.step();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // level that can't be paused.
        ASSERT_TRUE(canPress("Pause"));
    }
    bool canPress(const char* name)
    {
        const platform::GameObject* go = level.object(name);
        return go && level.t->ui().canPress(*go);
    }
    // Time left in seconds, as one number that can be compared across a minute change: 1 minute
    // and 5 seconds give 65. It falls as the level runs.
    float clock() { return level.manager()->minutes * 60.0f + level.manager()->seconds; }

    // Before the level: its engine tells the hooks of the last things as it goes.
    std::vector<int> buzzes;
    std::vector<bool> screen;
    DrivingLevel level;
};

TEST_F(LevelDeviceTest, HiddenPausesTheLevelWithItsClockAndShownAgainItGoesOn)
{
    platform::Device& device = level.t->device();
    level.seconds(1.0);
    device.setHidden(true);
    EXPECT_EQ(level.t->time().timeScale(), 0.0f);
    EXPECT_TRUE(level.isActive("PauseMenu"));
    const float held = clock();
    // The engine is still stepped for three seconds here; it is the time scale of 0 that keeps the
    // clock still.
    level.seconds(3.0);
    EXPECT_EQ(clock(), held) << "no clock time passes while the game is hidden";
    device.setHidden(false);
    EXPECT_EQ(level.t->time().timeScale(), 1.0f);
    EXPECT_FALSE(level.isActive("PauseMenu"));
    level.seconds(2.0);
    EXPECT_LT(clock(), held) << "the clock runs again";

    // A level the player paused stays paused when the game comes back.
    level.tap("Pause");
    ASSERT_TRUE(level.isActive("PauseMenu"));
    // Hiding finds the level already paused. Showing it again may undo only a pause that hiding
    // itself caused, so the player's own pause has to survive the round trip.
    device.setHidden(true);
    device.setHidden(false);
    level.t.step();
    EXPECT_TRUE(level.isActive("PauseMenu"));
    EXPECT_EQ(level.t->time().timeScale(), 0.0f);
}

TEST_F(LevelDeviceTest, TheScreenStaysOnWhilePlayedAndIsLetGoWhenTheLevelIsLeft)
{
    ASSERT_FALSE(screen.empty());
    EXPECT_TRUE(screen.back());
    level.tap("Pause");
    level.t.step();
    EXPECT_TRUE(screen.back()) << "the pause panel is still play";
    level.t->scenes().loadScene("MapChoose");
    level.t.step(3);
    // The last call to the hook and the device's own state are both checked, since either could be
    // left behind when the level goes.
    EXPECT_FALSE(screen.back());
    EXPECT_FALSE(level.t->device().screenKeptOn());
}

// A car standing in the middle of its place from the start: it completes after the hold.
TEST(LevelDeviceBuzz, ACountedHitAndACompletedLevelBuzzUnlessSwitchedOffAndTheScreenMaySleepAfter)
{
    // Spawn and parking place share the same position, so the car is parked without driving. The
    // clock gives 50 s, well beyond the 20 s the loop below waits, so time can't run out first.
    const testing_support::CourseFiles files(game::VehicleType::Car, R"({"kind": "Car", "levels": [{"name": "Parked",
        "minutes": 0, "seconds": 50, "course": {"min": [-30, -30], "max": [30, 30]},
        "spawn": {"position": [0, 0], "heading": 0}, "parkPlace": {"position": [0, 0], "size": [3, 6]}}]})");
    // Declared before the level because the hook holds a reference to it and may still be called
    // while the level is torn down.
    std::vector<int> buzzes;
    DrivingLevel level(game::VehicleType::Car, files.path());
    platform::Device::Hooks hooks;
    hooks.vibrate = [&buzzes](int ms) { buzzes.push_back(ms); };
    level.t->device().setHooks(hooks);
    level.t->scenes().setAfterBuild(scenes::addDeviceConventions);
    level.open();
    level.t.step();
    // Counted directly, without a contact. The two hits in this test stay below the fourth, which
    // would fail the level before it could complete.
    level.manager()->countCollision(game::CollisionSource::ParkedCar);
    level.t.step();
    EXPECT_EQ(buzzes, std::vector<int>{game::LevelDevice::kHitBuzzMs});
    game::LevelDevice::setVibrationOn(level.t.store(), false);
    // The stored value is the reverse of the argument: switching vibration off writes 1.
    EXPECT_EQ(level.t.store().getInt("Phone.VibrationOff"), 1);
    level.manager()->countCollision(game::CollisionSource::ParkedCar);
    level.t.step();
    EXPECT_EQ(buzzes.size(), 1u);
    // Back on before the level completes, or the completion buzz would be muted as well.
    game::LevelDevice::setVibrationOn(level.t.store(), true);
    for (int i = 0; i < 20 * 60 && level.report().running(); ++i) level.t.step();
    ASSERT_TRUE(level.report().result().completed());
    level.t.step();
    // Exactly two entries: the hit counted while vibration was off isn't made up for later.
    EXPECT_EQ(buzzes, (std::vector<int>{game::LevelDevice::kHitBuzzMs, game::LevelDevice::kCompletedBuzzMs}));
    EXPECT_FALSE(level.t->device().screenKeptOn()) << "an end panel is not play";
}

TEST(LevelDeviceTilt, ALevelSteeredByTiltLetsTheDeviceAskForTheMotionSensor)
{
    for (const int controll : {0, 2}) {
        // Counted afresh for each way of steering, and declared before the level whose hook refers
        // to it. Only steering 2 is expected to ask, and just once.
        int asked = 0;
        DrivingLevel level;
        platform::Device::Hooks hooks;
        hooks.askMotion = [&asked] { ++asked; };
        level.t->device().setHooks(hooks);
        level.t->scenes().setAfterBuild(scenes::addDeviceConventions);
        level.open(0, controll);
        level.t.step();
        EXPECT_EQ(asked, controll == 2 ? 1 : 0) << "steering " << controll;
    }
}

} // namespace
