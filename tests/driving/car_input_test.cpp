/*
 * Tests how the driving controls become the input values the car reads. A real level is opened,
 * its buttons are pressed by simulated fingers, and the checks follow the effect from `CarInput`
 * on to wheels, lights, sound and indicator. The saved control mode is read when the level opens,
 * so tests choose it beforehand. The buttons act on press and release, so a held control keeps its
 * value until its finger lifts, even if the gear changes in between.
 */
#include <gtest/gtest.h>

#include "game/control_settings.h"
#include "support/driving_level.h"
#include "vehicle/steering_wheel.h"

namespace {

using testing_support::DrivingLevel;

TEST(CarInputTest, SavedControlModeChoosesTheSetsAndTheSteering)
{
    struct Case {
        int saved;
        bool arrows, wheel;
        int type;
    };
    // 3 is outside the modes: it steers like 0 and leaves both sets as the scene has them
    // (arrows shown, wheel hidden).
    for (const Case c : {Case{0, true, false, 0}, Case{1, false, true, 1}, Case{2, false, false, 2}, Case{3, true, false, 0}}) {
        // A new level for each mode, since the mode is taken at the start and a level that is
        // already open would keep its control sets.
        DrivingLevel level;
        level.t.store().setInt(game::ControlFit::kTiltDeadZoneKey, 1); // no dead zone: the plain tilt filter
        level.open(0, c.saved);
        auto& in = level.input();
        EXPECT_EQ(level.isActive("ArrowControlls"), c.arrows) << c.saved;
        EXPECT_EQ(level.isActive("SteeringWheelControll"), c.wheel) << c.saved;
        EXPECT_EQ(in.controllType, c.type) << c.saved;
        EXPECT_FALSE(level.isActive("Helper")) << "the guidance arrow starts hidden";

        switch (c.type) {
        case 0:
            level.press("SteerLeft");
            EXPECT_FLOAT_EQ(in.SteerInput, -1.0f);
            level.release();
            EXPECT_FLOAT_EQ(in.SteerInput, 0.0f);
            level.press("SteerRight");
            EXPECT_FLOAT_EQ(in.SteerInput, 1.0f);
            // Full arrow input has to reach the front wheel collider as the car's whole steering
            // angle, not just the input field.
            EXPECT_NEAR(level.car().Wheel_Colliders[0]->steerAngle, level.car().MaximumSteerAngle, 1e-4f);
            level.release();
            break;
        case 1: {
            // A finger turning the wheel a quarter round steers 90/200 to the right.
            const auto* wheel = level.input().SW.get();
            // The finger goes from 100 above the wheel's centre to 100 right of it, a clockwise
            // quarter turn: 90 / 200 = 0.45. The centre is copied first so that both points are
            // measured from the same place.
            const platform::Vec2 c0 = wheel->centerPoint;
            level.t->input().fingerDown(5, c0 + platform::Vec2(0, 100));
            level.t.step();
            level.t->input().fingerMove(5, c0 + platform::Vec2(100, 0));
            level.t.step(2);
            EXPECT_NEAR(in.SteerInput, 0.45f, 1e-3f);
            level.t->input().fingerUp(5);
            level.seconds(1.0);
            EXPECT_FLOAT_EQ(in.SteerInput, 0.0f) << "the released wheel springs back";
            break;
        }
        case 2:
            // 0.05 g sideways gives half steering once the filter has settled (the level took
            // the device as held at its start, flat, for neutral).
            level.t->input().setAcceleration({0.05f, 0, 0});
            level.seconds(4.0);
            // The tilt is scaled by 10, so 0.05 reads as 0.5. The filter only approaches that
            // value, which is why four seconds pass before the check.
            EXPECT_NEAR(in.GetAxisH, 0.5f, 1e-3f);
            EXPECT_NEAR(in.SteerInput, 0.5f, 1e-3f);
            in.ResetAxes();
            // Resetting makes the present tilt the new neutral, so the same unmoved device must
            // then ease back to no steering.
            EXPECT_EQ(in.zeroAc, platform::Vec3(0.05f, 0, 0));
            level.seconds(4.0);
            EXPECT_NEAR(in.SteerInput, 0.0f, 1e-3f);
            break;
        }
    }
}

TEST(CarInputTest, AcceleratorDrivesForwardAndReverseGearBackwardsWithTheWarning)
{
    DrivingLevel level;
    level.open();
    auto& in = level.input();
    level.press("Accelerator");
    EXPECT_FLOAT_EQ(in.ThrottleInput, 1.0f);
    EXPECT_FLOAT_EQ(in.BrakeInput, 0.0f);
    level.seconds(1.5);
    EXPECT_GT(level.forwardSpeed(), 1.0f);
    level.release();
    EXPECT_FLOAT_EQ(in.ThrottleInput, 0.0f);

    level.press("Brake");
    // The loop stops at the first frame of near standstill and gives up after 600 frames, so a car
    // that never stops fails the assertion below instead of hanging the test.
    for (int i = 0; i < 600 && level.forwardSpeed() > 0.05f; ++i) level.t.step();
    level.release();
    ASSERT_NEAR(level.forwardSpeed(), 0.0f, 0.1f);

    level.tap("ReverseToggle");
    EXPECT_TRUE(in.ReverseGear);
    EXPECT_EQ(in.ReverseTarget->sprite, in.ReverseSprite_R);
    const auto& alarm = *in.reverseAlarm;
    EXPECT_EQ(in.reverseAlarm.get(), level.carAudio().reverseAlarm.get());
    level.press("Accelerator");
    // In reverse gear the accelerator writes -1 to the brake input and leaves the throttle at 0;
    // the negative brake is what drives the car backwards.
    EXPECT_FLOAT_EQ(in.BrakeInput, -1.0f);
    EXPECT_FLOAT_EQ(in.ThrottleInput, 0.0f);
    EXPECT_TRUE(in.isReverseTemp);
    EXPECT_TRUE(alarm.isPlaying());
    level.seconds(1.5);
    EXPECT_LT(level.forwardSpeed(), -0.5f);

    // The gear changes at once on the indicator, the inputs only at the next press.
    level.tap("ReverseToggle");
    EXPECT_FALSE(in.ReverseGear);
    EXPECT_EQ(in.ReverseTarget->sprite, in.ReverseSprite_D);
    EXPECT_FLOAT_EQ(in.BrakeInput, -1.0f);
    // The accelerator has been held since before the gear change. Letting go of it ends the
    // backing: the input returns to 0, `isReverseTemp` clears and the alarm stops.
    level.release();
    EXPECT_FLOAT_EQ(in.BrakeInput, 0.0f);
    EXPECT_FALSE(in.isReverseTemp);
    EXPECT_FALSE(alarm.isPlaying());
    // This is the first press since the gear went back to forward, so now the throttle is used
    // again.
    level.press("Accelerator");
    EXPECT_FLOAT_EQ(in.ThrottleInput, 1.0f);
    level.release();
}

TEST(CarInputTest, BrakeButtonLightsTheBrakeLightsAndHandbrakeDoesNot)
{
    DrivingLevel level;
    level.open();
    auto& in = level.input();
    auto& car = level.car();
    level.press("Brake");
    EXPECT_FLOAT_EQ(in.HandBrakeInput, 1.0f);
    EXPECT_FLOAT_EQ(car.backLights[0]->intensity, 1.0f);
    EXPECT_FLOAT_EQ(car.backLights[1]->intensity, 1.0f);
    // The glow of the light material goes with the lamps: 0.4343 while braking and 0.1 at rest, so
    // it dims but never reaches 0.
    EXPECT_FLOAT_EQ(car.carBackLightMaterial->getFloat("_Intensity"), 0.4343f);
    EXPECT_GT(car.Wheel_Colliders[2]->brakeTorque, 1e30f) << "the rear wheels lock";
    level.release();
    EXPECT_FLOAT_EQ(in.HandBrakeInput, 0.0f);
    EXPECT_FLOAT_EQ(car.backLights[0]->intensity, 0.0f);
    EXPECT_FLOAT_EQ(car.carBackLightMaterial->getFloat("_Intensity"), 0.1f);

    level.press("Handbrake");
    EXPECT_FLOAT_EQ(in.HandBrakeInput, 1.0f);
    // The handbrake button sets the same input as the brake button, so the lamps cannot be driven
    // by `HandBrakeInput` alone.
    EXPECT_FLOAT_EQ(car.backLights[0]->intensity, 0.0f);
    // Both buttons set the handbrake; letting go of either releases it.
    level.press("Brake", 13);
    // Finger 13 lifts while the first finger still holds the handbrake button. The shared input
    // drops to 0 all the same, because presses are not counted.
    level.release(13);
    EXPECT_FLOAT_EQ(in.HandBrakeInput, 0.0f);
    level.release();
}

TEST(CarInputTest, HelperButtonShowsAndHidesTheArrow)
{
    DrivingLevel level;
    level.open();
    // The button is marked while the arrow shows.
    auto marked = [&] {
        // The mark has to be found by name even while it is hidden; a missing mark is reported as
        // a failure, not read as "unmarked".
        for (const auto& go : level.t.scene().objects())
            if (go->name() == "HelperToggle")
                if (const platform::Transform* mark = go->transform().find("Selected")) return mark->gameObject().activeSelf();
        ADD_FAILURE() << "no HelperToggle button";
        return false;
    };
    EXPECT_FALSE(level.isActive("Helper"));
    EXPECT_FALSE(marked());
    level.tap("HelperToggle");
    EXPECT_TRUE(level.isActive("Helper"));
    EXPECT_TRUE(marked());
    level.tap("HelperToggle");
    EXPECT_FALSE(level.isActive("Helper"));
    EXPECT_FALSE(marked());
}

TEST(CarInputTest, DiagnosticLineOnlyForDevelopers)
{
    for (bool dev : {false, true}) {
        DrivingLevel level(game::VehicleType::Car, {}, dev);
        level.open();
        // Steering left gives the logged line a value other than 0, so a match shows that it
        // prints the live inputs.
        level.input().Steer(true);
        level.t->input().setKey(platform::Key::E, true);
        level.t.step(3);
        level.t->input().setKey(platform::Key::E, false);
        level.t.step();
        const std::size_t lines =
            level.t.log().count("SteerInput: -1 ThrottleInput : 0BrakeInput: 0 HandBrakeInput : 0 isReverseTemp : False");
        // The line is written once for each frame the key is held: three frames give three lines,
        // and the fourth, after the release, adds none. Other players get none at all.
        EXPECT_EQ(lines, dev ? 3u : 0u) << dev;
    }
}

// With no vehicle in the scene, `started` stays false and an error naming the component is logged.
// The guidance arrow is created visible and must be hidden all the same, so hiding it cannot
// depend on finding a vehicle.
TEST(CarInputTest, WithoutAVehicleTheInputsNeverStart)
{
    testing_support::TestEngine t;
    auto& helper = t.scene().createObject("Arrow");
    helper.setTag("Helper");
    auto& arrows = t.scene().createObject("Arrows");
    auto& wheel = t.scene().createObject("Wheel");
    auto& in = t.scene().createObject("CarInput").addComponent<game::CarInput>();
    in.arrowControlls = arrows;
    in.steeringWheelControll = wheel;
    t.seconds(1.0);
    EXPECT_FALSE(in.started);
    EXPECT_FALSE(helper.activeSelf());
    EXPECT_TRUE(t.log().contains(platform::LogLevel::Error, "CarInput"));
}

} // namespace
