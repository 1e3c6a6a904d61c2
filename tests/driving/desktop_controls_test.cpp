/*
 * Plays an opened driving level through simulated keys, gamepad and on-screen pedals, and checks
 * what reaches the vehicle: throttle, brake, steering and handbrake values, the gear, the camera,
 * horn, lights and the pause menu. Input state is set first and takes effect when a frame is
 * stepped, so checks follow a step. Most tests share a fixture that opens a level and offers key
 * helpers; the two that need a chosen vehicle or a changed key binding build their own level.
 */
#include <gtest/gtest.h>

#include <functional>

#include "aids/reverse_guide.h"
#include "cameras/camera_manager.h"
#include "game/control_settings.h"
#include "support/driving_level.h"
#include "vehicle/trucklight.h"
#include "vehicle/vehicle_horn.h"

namespace {

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Key;
using testing_support::DrivingLevel;

// GoogleTest builds a new fixture for each test, so the keys, gear and pause state one test leaves
// behind cannot reach the next.
class DesktopControlsTest : public ::testing::Test {
protected:
    void SetUp() override { level.open(); }
    // Changes this key alone and runs one frame. The key stays down through later frames until
    // lift, so a test can overlap several keys by calling hold repeatedly.
    void hold(Key k)
    {
        level.t->input().setKey(k, true);
        level.t.step();
    }
    void lift(Key k)
    {
        level.t->input().setKey(k, false);
        level.t.step();
    }
    // Takes two frames, one with the key down and one with it up, so a toggle bound to the key
    // should change once per call.
    void tapKey(Key k)
    {
        hold(k);
        lift(k);
    }
    bool paused() { return level.isActive("PauseMenu"); }

    DrivingLevel level;
};

TEST_F(DesktopControlsTest, KeysDriveThroughTheSameOperationsAsTheButtons)
{
    auto& in = level.input();
    hold(Key::W);
    EXPECT_FLOAT_EQ(in.ThrottleInput, 1.0f);
    lift(Key::W);
    EXPECT_FLOAT_EQ(in.ThrottleInput, 0.0f);

    // Backwards is the reverse gear and the accelerator; the gear stays in reverse until the
    // drive key drives forward again.
    hold(Key::DownArrow);
    // Driving backwards shows up as BrakeInput at -1 with the reverse gear in, not as a negative
    // ThrottleInput.
    EXPECT_TRUE(in.ReverseGear);
    EXPECT_FLOAT_EQ(in.BrakeInput, -1.0f);
    EXPECT_TRUE(in.reverseAlarm->isPlaying());
    lift(Key::DownArrow);
    EXPECT_TRUE(in.ReverseGear);
    EXPECT_FLOAT_EQ(in.BrakeInput, 0.0f);
    hold(Key::W);
    EXPECT_FALSE(in.ReverseGear);
    EXPECT_FLOAT_EQ(in.ThrottleInput, 1.0f);
    lift(Key::W);

    // R toggles the gear for good: W then drives backwards.
    tapKey(Key::R);
    EXPECT_TRUE(in.ReverseGear);
    hold(Key::W);
    EXPECT_FLOAT_EQ(in.BrakeInput, -1.0f);
    lift(Key::W);
    // Takes the gear out of reverse again, since the first tap of R left it in.
    tapKey(Key::R);

    hold(Key::Space);
    EXPECT_FLOAT_EQ(in.HandBrakeInput, 1.0f);
    EXPECT_FLOAT_EQ(level.car().backLights[0]->intensity, 1.0f);
    lift(Key::Space);
    EXPECT_FLOAT_EQ(in.HandBrakeInput, 0.0f);
}

// S engages reverse exactly as R and the pedal do: the gear picture, the rear view and its
// guide lines, and the vehicle backing up.
TEST_F(DesktopControlsTest, BackEngagesReverseAsTheGearToggleDoes)
{
    auto& in = level.input();
    auto& guide = *level.t.scene().findObjectOfType<game::aids::ReverseGuide>(true);
    // Both ways run in the same level, so each release has to bring the gear back to drive. R
    // needs a second tap for that; S leaves reverse engaged when lifted, so W is pressed and let
    // go to clear it.
    const struct {
        const char* how;
        std::function<void()> press, release;
    } ways[] = {{"R, then W", [&] { tapKey(Key::R); hold(Key::W); }, [&] { lift(Key::W); tapKey(Key::R); }},
                {"S", [&] { hold(Key::S); }, [&] { lift(Key::S); hold(Key::W); lift(Key::W); }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.press();
        // The speed check below needs time for the vehicle to gather way: forwardSpeed is negative
        // when backing and has to pass -0.3.
        level.seconds(1.0);
        EXPECT_EQ(in.ReverseTarget->sprite, in.ReverseSprite_R);
        EXPECT_TRUE(guide.showing());
        EXPECT_TRUE(guide.rearCamera->enabled());
        for (const auto& band : guide.bands) EXPECT_TRUE(band->gameObject().activeInHierarchy()) << "guide lines";
        EXPECT_LT(level.forwardSpeed(), -0.3f) << "backing up";
        way.release();
        level.seconds(1.0);
        EXPECT_EQ(in.ReverseTarget->sprite, in.ReverseSprite_D);
        EXPECT_FALSE(guide.showing());
    }
}

// Rolling from one key to the other, however the two overlap, drives the way of the key held.
TEST_F(DesktopControlsTest, RollingFromDriveToBackOverlappingDrivesTheWayOfTheKeyHeld)
{
    auto& in = level.input();
    hold(Key::W);
    hold(Key::S); // both down: the newer one
    EXPECT_TRUE(in.ReverseGear);
    EXPECT_FLOAT_EQ(in.BrakeInput, -1.0f);
    lift(Key::W);
    EXPECT_FLOAT_EQ(in.BrakeInput, -1.0f) << "S, still held, still backs";
    // Pressing W again makes it the newer of the two keys, so it takes over from S, which is still
    // down, and clears the reverse gear.
    hold(Key::W);
    EXPECT_FALSE(in.ReverseGear);
    EXPECT_FLOAT_EQ(in.ThrottleInput, 1.0f);
    lift(Key::S);
    EXPECT_FLOAT_EQ(in.ThrottleInput, 1.0f) << "W, still held, still drives";
    // A lifted on-screen pedal does not lift a held key.
    in.ThrottleRalease();
    // The frame matters: the value is checked after the held key has been processed again, not
    // straight after the pedal call.
    level.t.step();
    EXPECT_FLOAT_EQ(in.ThrottleInput, 1.0f);
    lift(Key::W);
    EXPECT_FLOAT_EQ(in.ThrottleInput, 0.0f);
}

// Mixes a letter and an arrow key to show that both sets feed one steering value. Lifting the
// newer key falls back to the older one still held, from 1 to -1, and not to 0.
TEST_F(DesktopControlsTest, TheLastSteeringKeyWins)
{
    auto& in = level.input();
    hold(Key::A);
    EXPECT_FLOAT_EQ(in.SteerInput, -1.0f);
    hold(Key::RightArrow);
    EXPECT_FLOAT_EQ(in.SteerInput, 1.0f);
    lift(Key::RightArrow);
    EXPECT_FLOAT_EQ(in.SteerInput, -1.0f) << "A is still held";
    lift(Key::A);
    EXPECT_FLOAT_EQ(in.SteerInput, 0.0f);
}

TEST_F(DesktopControlsTest, CameraHornAndLights)
{
    auto* cameras = level.t.scene().findObjectOfType<game::CameraManager>();
    level.seconds(0.3);
    // The camera is compared with the one read here, so the test does not depend on a fixed
    // starting index. It does need a next camera to exist, as a wrap to the first would not give
    // before + 1.
    const int before = cameras->CameraID;
    tapKey(Key::C);
    EXPECT_EQ(cameras->CameraID, before + 1);

    auto* horn = level.t.scene().findObjectOfType<game::VehicleHorn>();
    hold(Key::H);
    EXPECT_EQ(horn->hornSource->clip, horn->horn);
    // Letting the horn key go does not just silence the source: it puts the air brake clip on it.
    lift(Key::H);
    EXPECT_EQ(horn->hornSource->clip, horn->airBrake);

    auto* lights = level.player().getComponent<game::trucklight>();
    tapKey(Key::L);
    EXPECT_TRUE(lights->nightLights->activeSelf());
    tapKey(Key::L);
    EXPECT_FALSE(lights->nightLights->activeSelf());
}

// W stays down from before the pause until the last line, so one key press covers being let go on
// pause and picked up again on resume.
TEST_F(DesktopControlsTest, EscapePausesAndNothingDrivesWhilePaused)
{
    auto& in = level.input();
    hold(Key::W);
    tapKey(Key::Escape);
    EXPECT_TRUE(paused());
    EXPECT_FLOAT_EQ(level.t->time().timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(in.ThrottleInput, 0.0f) << "the held key is let go";
    EXPECT_TRUE(level.body().isKinematic());
    tapKey(Key::Space);
    EXPECT_FLOAT_EQ(in.HandBrakeInput, 0.0f);
    tapKey(Key::Escape);
    EXPECT_FALSE(paused());
    EXPECT_FLOAT_EQ(level.t->time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(in.ThrottleInput, 1.0f) << "W, still held, drives again";
    lift(Key::W);
}

// A slow frame can take a whole tap: pressed and let go between two frames still pauses.
TEST_F(DesktopControlsTest, AnEscapeTapInsideOneFrameStillPauses)
{
    // Both changes come before the single step, so by the time the frame runs the key is already
    // up. Looking only at whether Escape is down would miss the tap. tapKey cannot be used here
    // because it steps a frame between press and release.
    level.t->input().setKey(Key::Escape, true);
    level.t->input().setKey(Key::Escape, false);
    level.t.step();
    EXPECT_TRUE(paused());
    level.t.step();
    EXPECT_TRUE(paused()) << "one tap, one toggle";
}

// A held key drives as a finger held on the pedal does, from a standstill, with every kind (a
// truck with its trailer too).
TEST(DesktopControlsPedalTest, AHeldKeyDrivesAsAHeldPedal)
{
    const struct {
        game::VehicleType kind;
        int level;
    } cases[] = {{game::VehicleType::Car, 0}, {game::VehicleType::Bus, 0}, {game::VehicleType::Truck, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(game::kindPrefix(c.kind));
        // Index 0 is the run with the pedal, index 1 the run with the key. Each run opens its own
        // level, so both start from the same place at rest.
        float travelled[2] = {};
        for (int key = 0; key < 2; ++key) {
            DrivingLevel level(c.kind);
            level.open(c.level);
            const platform::Vec3 from = level.player().transform().position();
            if (key) level.t->input().setKey(Key::W, true);
            else level.press("Accelerator");
            level.seconds(2.0);
            travelled[key] = glm::distance(level.player().transform().position(), from);
        }
        // Without this minimum, two vehicles that never moved would agree perfectly. The tolerance
        // below is 2% of the pedal's distance: if the pedal covers 5 m, the key has to land within
        // 0.1 m of that.
        EXPECT_GT(travelled[0], 1.0f) << "the pedal moves it";
        EXPECT_NEAR(travelled[1], travelled[0], 0.02f * travelled[0]) << "the key as far as the pedal";
    }
}

// PAUSE moved to C: Esc still pauses, and CAMERA, which had C, gets a key that switches cameras.
TEST(DesktopControlsSwapTest, PauseOnAnotherKeyLeavesEscPausingAndTheCameraAWorkingKey)
{
    DrivingLevel level;
    auto& store = level.t.store();
    // The binding goes into the store before the level opens, so the level starts with PAUSE
    // already on C.
    game::KeyBindings::load(store).bind(store, game::Action::Pause, Key::C);
    level.open();
    level.seconds(0.3);
    auto& in = level.t->input();
    const auto tap = [&](Key k) {
        in.setKey(k, true);
        level.t.step();
        in.setKey(k, false);
        level.t.step();
    };
    auto* cameras = level.t.scene().findObjectOfType<game::CameraManager>();
    const int before = cameras->CameraID;
    // The camera's key is looked up in the store instead of written here, because binding C to
    // PAUSE made it change.
    tap(game::KeyBindings::load(store).key(game::Action::Camera));
    EXPECT_EQ(cameras->CameraID, before + 1);
    EXPECT_FALSE(level.isActive("PauseMenu"));
    tap(Key::C);
    EXPECT_TRUE(level.isActive("PauseMenu"));
    // Escape closes the menu that C opened, so both keys work on the same pause state.
    tap(Key::Escape);
    EXPECT_FALSE(level.isActive("PauseMenu"));
}

// Pausing makes the body kinematic, so resuming has to restore the state from before the pause.
// Simply clearing the flag would set a frozen vehicle loose.
TEST_F(DesktopControlsTest, ResumeKeepsAVehicleTheLevelHadFrozen)
{
    level.body().setIsKinematic(true); // as a level end does
    tapKey(Key::Escape);
    ASSERT_TRUE(paused());
    tapKey(Key::Escape);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(level.body().isKinematic());
}

TEST_F(DesktopControlsTest, NoPauseWhileThePauseButtonCouldNotBePressed)
{
    platform::GameObject& pause = *level.object("Pause");
    auto& button = *pause.getComponent<platform::Button>();
    auto& face = *pause.getComponent<platform::Image>();
    // Each entry blocks the button in one way when applied with true and undoes it with false, so
    // every state is tried on its own.
    const struct {
        const char* state;
        std::function<void(bool)> apply;
    } states[] = {
        {"hidden", [&](bool on) { pause.setActive(!on); }},
        {"not interactable", [&](bool on) { button.interactable = !on; }},
        {"invisible", [&](bool on) { face.color.a = on ? 0.0f : 0.75f; }},
        {"under the loading cover", [&](bool on) { level.object("LoadingScreen")->setActive(on); }},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        s.apply(true);
        tapKey(Key::Escape);
        EXPECT_FALSE(paused());
        s.apply(false);
    }
    // This last tap proves that the states caused the refusals; an Escape key that did nothing at
    // all would pass the loop.
    tapKey(Key::Escape);
    EXPECT_TRUE(paused()) << "and it pauses once the button can be pressed again";
}

TEST_F(DesktopControlsTest, GamepadStickTriggersAndButtons)
{
    auto& in = level.input();
    auto& pad = level.t->input();
    pad.setGamepadConnected(true);
    pad.setGamepadAxis(GamepadAxis::TriggerRight, 0.8f);
    pad.setGamepadAxis(GamepadAxis::LeftX, -0.9f);
    level.t.step();
    EXPECT_FLOAT_EQ(in.ThrottleInput, 1.0f);
    EXPECT_FLOAT_EQ(in.SteerInput, -1.0f);
    pad.setGamepadAxis(GamepadAxis::TriggerRight, 0.0f);
    pad.setGamepadAxis(GamepadAxis::LeftX, 0.1f);
    level.t.step();
    EXPECT_FLOAT_EQ(in.ThrottleInput, 0.0f);
    EXPECT_FLOAT_EQ(in.SteerInput, 0.0f);

    pad.setGamepadButton(GamepadButton::South, true);
    level.t.step();
    EXPECT_FLOAT_EQ(in.HandBrakeInput, 1.0f);
    pad.setGamepadButton(GamepadButton::South, false);
    pad.setGamepadButton(GamepadButton::Start, true);
    level.t.step();
    EXPECT_TRUE(paused());
}

TEST_F(DesktopControlsTest, LevelEndStopsTheKeys)
{
    level.object("Controller")->setActive(false); // as the level controller does at the end
    hold(Key::W);
    EXPECT_FLOAT_EQ(level.input().ThrottleInput, 0.0f);
    lift(Key::W);
}

} // namespace
