/*
 * Checks how a vehicle sounds and how its night lights switch. The engine pitch is tested first as
 * a plain calculation on a CarAudio without a scene, then on the audio source of a running level.
 * The crash sound is tested by handing collisions straight to the component, and again with a real
 * slow bump into a wall. The light tests use the level's button and a bare player, and the last
 * test loads two scenes that differ in name alone to see whether the engine sound stays enabled.
 */
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "support/driving_level.h"
#include "vehicle/lights_on.h"
#include "vehicle/trucklight.h"

namespace {

using testing_support::DrivingLevel;

TEST(CarAudioTest, PitchRunsFromMinToMaxWithTheRevs)
{
    game::CarAudio audio;
    struct Case {
        float min, max, multiplier, revs, pitch;
    };
    // The pitch runs linearly from min to max and is then multiplied: 1 + 5 * 0.5 = 3.5 at half
    // revs, 6 * 2 = 12 at full revs with multiplier 2. In the last case min lies above max, and
    // the result at no revs is the max, 6.
    for (const Case c : {Case{1, 6, 1, 0, 1}, Case{1, 6, 1, 1, 6}, Case{1, 6, 1, 0.5f, 3.5f}, Case{1, 6, 2, 1, 12},
                         Case{1, 6, 0.5f, 0, 0.5f}, Case{8, 6, 1, 0, 6}}) {
        audio.PitchMin = c.min;
        audio.PitchMax = c.max;
        audio.pitchMultiplier = c.multiplier;
        EXPECT_FLOAT_EQ(audio.pitchFor(c.revs), c.pitch) << c.min << " " << c.max << " " << c.revs;
    }
}

TEST(CarAudioTest, EngineLoopPitchFollowsTheRevsWhileDriving)
{
    DrivingLevel level;
    level.open();
    auto& audio = level.carAudio();
    ASSERT_TRUE(audio.audioSource);
    EXPECT_EQ(audio.audioSource.get(), level.player().getComponent<platform::AudioSource>()) << "the object's first source";
    EXPECT_TRUE(audio.audioSource->loop);
    EXPECT_TRUE(audio.audioSource->isPlaying());
    EXPECT_EQ(audio.audioSource->clip, audio.EngineSound);
    // Read before the pedal is pressed, as the value the driven pitch has to exceed.
    const float idle = audio.audioSource->pitch;
    level.press("Accelerator");
    level.seconds(3.0);
    const float revs = level.car().Revs;
    EXPECT_GT(revs, 0.1f);
    EXPECT_GT(audio.audioSource->pitch, idle);
    level.t.step();
    // The revs can change within a frame, so the pitch is compared with a margin of 0.05 and not
    // exactly.
    EXPECT_NEAR(audio.audioSource->pitch, audio.pitchFor(level.car().Revs), 0.05f);
    level.release();
}

TEST(CarAudioTest, CrashSoundOnlyAboveTheCrashVelocityAndNeverRestarted)
{
    DrivingLevel level;
    level.open();
    auto& audio = level.carAudio();
    auto& crash = *audio.crashSound;
    // Calls the handler directly, without physics. The velocity has a z part only, so its length
    // is the given speed.
    auto hit = [&](float speed) {
        platform::Collision c;
        c.relativeVelocity = {0, 0, speed};
        audio.onCollisionEnter(c);
    };
    hit(9.9f);
    hit(10.0f);
    EXPECT_EQ(crash.playCount(), 0) << "at exactly crashVelocity nothing plays";
    hit(10.5f);
    EXPECT_EQ(crash.playCount(), 1);
    // No frame has passed since the last hit, so the first crash sound is still playing.
    hit(25.0f);
    EXPECT_EQ(crash.playCount(), 1) << "a playing crash sound is not restarted";
    // Five seconds let the sound run out; only then can the next hit start it a second time.
    level.seconds(5.0);
    hit(12.0f);
    EXPECT_EQ(crash.playCount(), 2);
    audio.isGarage = true;
    // Waits again, so that silence after the next hit comes from the garage flag and not from a
    // sound still playing.
    level.seconds(5.0);
    hit(30.0f);
    EXPECT_EQ(crash.playCount(), 2) << "no crash sound in a garage";
}

TEST(CarAudioTest, SlowBumpIntoAWallCountsButMakesNoCrashSound)
{
    testing_support::CourseFiles course(game::VehicleType::Car, R"({"kind": "Car", "levels": [{
        "name": "Wall", "minutes": 2, "seconds": 0,
        "course": {"min": [-30, -30], "max": [30, 30]},
        "spawn": {"position": [0, 0], "heading": 0},
        "parkPlace": {"position": [20, 20], "size": [3, 6]},
        "obstacles": [{"type": "wall", "position": [0, 6], "heading": 90, "length": 10}]}]})");
    DrivingLevel level(game::VehicleType::Car, course.path());
    level.open();
    level.press("Accelerator");
    // Stops at the first counted collision, or after 300 frames if the car never gets to the wall
    // 6 m ahead.
    for (int i = 0; i < 300 && level.manager()->CollisionCount == 0; ++i) level.t.step();
    level.release();
    EXPECT_EQ(level.manager()->CollisionCount, 1);
    EXPECT_EQ(level.carAudio().crashSound->playCount(), 0);
    EXPECT_EQ(level.manager()->AlarmSound->playCount(), 1) << "the collision sound plays instead";
}

TEST(LightsTest, LightButtonSwitchesTheVehiclesNightLights)
{
    DrivingLevel level(game::VehicleType::Truck);
    level.open();
    auto* lights = level.player().getComponent<game::trucklight>();
    ASSERT_NE(lights, nullptr);
    // The button is marked while the lights are on.
    auto marked = [&] {
        // Takes the first object named Lights that is visible and has a Selected child; hidden
        // ones of that name are passed over.
        for (const auto& go : level.t.scene().objects())
            if (go->name() == "Lights" && go->activeInHierarchy())
                if (const platform::Transform* mark = go->transform().find("Selected")) return mark->gameObject().activeSelf();
        // A missing button fails the test here, since the returned false alone would read as a
        // button that is not marked.
        ADD_FAILURE() << "no Lights button";
        return false;
    };
    EXPECT_FALSE(lights->nightLights->activeSelf()) << "day mode";
    EXPECT_FALSE(marked());
    level.tap("Lights");
    EXPECT_TRUE(lights->nightLights->activeSelf());
    EXPECT_TRUE(marked());
    level.tap("Lights");
    EXPECT_FALSE(lights->nightLights->activeSelf());
    EXPECT_FALSE(marked());
}

// The player has the tag but no light component, and the button must throw MissingReference
// instead of doing nothing.
TEST(LightsTest, VehicleWithoutTheLightGroupEndsTheButtonWithAnError)
{
    testing_support::TestEngine t;
    auto& player = t.scene().createObject("Player");
    player.setTag("Player");
    auto& button = t.scene().createObject("LightsOn").addComponent<game::LightsOn>();
    EXPECT_THROW(button.Lightson(), platform::MissingReference);
}

TEST(LightsTest, TruckGarageSilencesTheEngine)
{
    // Both scenes hold the same truck, so the name alone decides whether CarAudio stays enabled.
    for (const char* name : {"Garage_Truck 1", "MainLevel"}) {
        testing_support::TestEngine t;
        t->scenes().registerScene(name, [](platform::Scene& scene) {
            auto& truck = scene.createObject("Truck");
            truck.addComponent<game::CarAudio>();
            truck.addComponent<game::trucklight>();
        });
        t->scenes().loadNow(name);
        t.step();
        auto* audio = t.scene().findObjectOfType<game::CarAudio>(true);
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->enabled(), std::string(name) != "Garage_Truck 1") << name;
    }
}

} // namespace
