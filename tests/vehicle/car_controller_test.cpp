/*
 * Runs vehicles in a DriveRig and checks the controller's start-up, gear changes and wheel
 * visuals, then the suspension's tuning. A test changes a vehicle through the function given to
 * inScene, and counts on it acting before the start-up reads the parts, the saved settings and the
 * scene's name. After that it reads the controller's public fields, or drives for some seconds
 * with a callback that samples them on the way, since flags and volume dips are gone again by the
 * end.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "support/drive_rig.h"
#include "vehicle/easy_suspension.h"

using namespace platform;
using game::CarController;
using game::VehicleType;
using testing_support::DriveRig;

namespace {

// The scene's name matters because the start-up chooses by it; without a configure function the
// vehicle stays as it is.
DriveRig::Options inScene(const char* name, std::function<void(GameObject&)> configure = {})
{
    DriveRig::Options o;
    o.sceneName = name;
    o.configure = std::move(configure);
    return o;
}

// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so the limit allows
// about half a degree.
bool nearlyEqual(Quat a, Quat b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-5f; }

} // namespace

TEST(CarControllerStartUp, TakesItsParts)
{
    DriveRig r(VehicleType::Car, 3);
    const CarController& car = *r.car;
    // The start-up writes this value: where it is cut short, in MissingPartEndsTheStartUpThere,
    // the field still reads 140.
    EXPECT_EQ(car.HandbrakeTorque, std::numeric_limits<float>::max());
    EXPECT_EQ(car.m_Rigidbody.get(), r.body);
    EXPECT_FLOAT_EQ(car.m_CurrentTorque, car.EngineTorque);
    EXPECT_EQ(car.audioCar.get(), r.vehicle->getComponent<game::CarAudio>());
    EXPECT_EQ(car.reverseAlram.get(), car.audioCar->reverseAlarm.get());
    const Vec3 com = r.body->centerOfMass();
    // Both are in the vehicle's own space: the body takes its centre of mass from the marker's
    // local position.
    EXPECT_NEAR(glm::distance(com, car.CentreOfMass->localPosition()), 0.0f, 1e-5f);
    EXPECT_NEAR(com.y, r.entry.centreOfMass.y, 1e-5f);
    EXPECT_TRUE(car.canControll);
    EXPECT_TRUE(car.helper->activeSelf());
}

TEST(CarControllerStartUp, NightLightsFollowTheSavedNightMode)
{
    for (const int mode : {3, 0, 1}) {
        DriveRig r(VehicleType::Truck, 0, inScene("MainLevel", [mode](GameObject& v) {
                       v.scene().engine().store().setInt("NightMode", mode);
                   }));
        // Only 3 lights them; 1 does not, so the setting is no plain on/off flag.
        EXPECT_EQ(r.car->nightLights->activeSelf(), mode == 3) << mode;
    }
}

// In a garage the vehicle is a show piece: no control, no engine, no arrow, no night lights.
TEST(CarControllerStartUp, GarageSceneKeepsTheVehicleInert)
{
    Animator* anim = nullptr;
    // The hook fills in anim through its reference capture, so the pointer is null until the rig
    // has been built.
    DriveRig r(VehicleType::Car, 0, inScene("Garage Car", [&](GameObject& v) {
                   // Night mode is on, so the dark lights below show that the garage overrules the
                   // saved choice.
                   v.scene().engine().store().setInt("NightMode", 3);
                   anim = &v.addComponent<Animator>();
                   v.getComponent<CarController>()->anim = anim;
               }));
    CarController& car = *r.car;
    EXPECT_FALSE(car.canControll);
    EXPECT_FALSE(car.audioCar->enabled());
    EXPECT_FALSE(car.helper->activeSelf());
    EXPECT_FALSE(car.nightLights->activeSelf());
    EXPECT_EQ(anim->currentState(), "Null");
    EXPECT_FLOAT_EQ(anim->lastTransition(), 0.0003f);
    const Vec3 shown = r.vehicle->transform().position();
    r.drive(2.0, 1, 1, 0, 0);
    EXPECT_LT(glm::distance(shown, r.vehicle->transform().position()), 0.01f);
    // This brake torque holds the wheel against the full steering and throttle given above.
    EXPECT_EQ(car.Wheel_Colliders[0]->brakeTorque, CarController::kHoldTorque);
}

TEST(CarControllerStartUp, ExtraGarageNameAppliesTheGarageActionsButKeepsControl)
{
    DriveRig r(VehicleType::Car, 0, inScene("Showroom", [](GameObject& v) {
                   // The name matches this scene's own. That is enough to silence the audio and
                   // hide the helper, but control is taken away by a separate condition, which
                   // this name does not meet.
                   v.getComponent<CarController>()->GarageSceneName = "Showroom";
               }));
    EXPECT_TRUE(r.car->canControll);
    EXPECT_FALSE(r.car->audioCar->enabled());
    EXPECT_FALSE(r.car->helper->activeSelf());
}

TEST(CarControllerStartUp, MissingReverseAlarmIsReportedOnlyInBusScenes)
{
    const char* line = "Please add reverse alarm audio source on CarAudio component";
    // The vehicle is a bus both times, so it is the scene that decides whether the line is logged.
    for (const char* scene : {"BusLevel", "CarLevel"}) {
        DriveRig r(VehicleType::Bus, 0, inScene(scene, [](GameObject& v) {
                       v.getComponent<game::CarAudio>()->reverseAlarm = nullptr;
                   }));
        EXPECT_EQ(r.t.log().contains(line), std::string(scene) == "BusLevel") << scene;
        EXPECT_FALSE(r.car->reverseAlram);
        EXPECT_TRUE(r.car->m_Rigidbody) << "the rest of the start-up still runs";
    }
}

TEST(CarControllerStartUp, MissingPartEndsTheStartUpThere)
{
    // The start-up fails on this missing part and the error is logged. What comes after it never
    // happens: no body is taken, the torque stays 0 and the handbrake keeps its first value.
    DriveRig::Options o = inScene("CarLevel", [](GameObject& v) { v.getComponent<CarController>()->nightLights = nullptr; });
    o.settle = false;
    DriveRig r(VehicleType::Car, 0, o);
    EXPECT_TRUE(r.t.log().contains(LogLevel::Error, "CarController"));
    EXPECT_FALSE(r.car->m_Rigidbody);
    EXPECT_EQ(r.car->m_CurrentTorque, 0.0f);
    EXPECT_EQ(r.car->HandbrakeTorque, 140.0f);
    // Pushed directly, as m_CurrentTorque is 0 and the engine could not bring it up to speed.
    r.body->setVelocity({0, 0, 20});
    r.t.seconds(2.0);
    EXPECT_EQ(r.car->m_GearNum, 0) << "no gearbox";
}

TEST(CarControllerGears, ReversingFlagHoldsTheGear)
{
    DriveRig r(VehicleType::Car, 1);
    // Set while driving forwards, so the speed passes half of the top speed and only the flag can
    // be what keeps gear 0.
    r.car->Reversng = true;
    r.drive(6.0, 0, 1, 0, 0);
    EXPECT_GT(r.mph(), 0.5f * r.car->m_Topspeed);
    EXPECT_EQ(r.car->m_GearNum, 0);
    r.car->Reversng = false;
    r.drive(1.0, 0, 1, 0, 0);
    EXPECT_GT(r.car->m_GearNum, 0);
}

TEST(CarControllerGears, SlowingDownShiftsDownOneGearAtATimeBelowTheBand)
{
    DriveRig r(VehicleType::Bus, 1);
    CarController& car = *r.car;
    auto* anim = &r.vehicle->addComponent<Animator>();
    car.anim = anim;
    bool gearFlagSeen = false;
    // The flag is down again by the end of the drive, so each sample is added to what was seen
    // before.
    r.drive(10.0, 0, 1, 0, 0, [&] { gearFlagSeen = gearFlagSeen || anim->getBool("Gear"); });
    // The downshifts below are only worth following from the top gear, so the test stops here if
    // it was not reached.
    ASSERT_EQ(car.m_GearNum, CarController::NoOfGears - 1);
    EXPECT_TRUE(gearFlagSeen) << "the animator hears of every upshift";
    EXPECT_FALSE(anim->getBool("Gear"));

    AudioSource& engine = *car.audioCar->audioSource;
    int gear = car.m_GearNum;
    int dippedFrames = 0;
    float fractionAtDip = 0.0f;
    r.drive(12.0, 0, 0, 0, 1, [&] {
        // The dip has to come while the speed is below the gear's band, which starts at gear /
        // NoOfGears of the top speed: with five gears, gear 3 would be left below 60 %. An exact
        // comparison works because the volume is set to this value, not faded.
        if (engine.volume == 0.7f) {
            ++dippedFrames;
            fractionAtDip = car.CurrentSpeed() / car.m_Topspeed;
            EXPECT_LT(fractionAtDip, static_cast<float>(car.m_GearNum) / CarController::NoOfGears);
        }
        // Checked after the dip is counted, so a frame that shows both the dip and the new gear
        // still counts for this shift. The count then starts again for the next one.
        if (car.m_GearNum != gear) {
            EXPECT_EQ(car.m_GearNum, gear - 1);
            EXPECT_EQ(dippedFrames, 1) << "0.7 for one frame";
            dippedFrames = 0;
            gear = car.m_GearNum;
        }
    });
    EXPECT_EQ(car.m_GearNum, 0);
    EXPECT_EQ(engine.volume, 1.0f);
}

TEST(CarControllerGears, RevsClimbThroughEachGearAndStayInRange)
{
    DriveRig r(VehicleType::Car, 0);
    // Each starts at the far end of the range, so that the samples pull them to the real extremes.
    float lowest = 1.0f, highest = 0.0f;
    r.drive(8.0, 0, 1, 0, 0, [&] {
        lowest = std::min(lowest, r.car->Revs);
        highest = std::max(highest, r.car->Revs);
    });
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_GT(highest, 0.9f);
    // In the top gear at the top speed the revs settle at the top of the range.
    EXPECT_NEAR(r.car->Revs, 1.0f, 0.02f);
}

TEST(CarControllerVisuals, WheelsAndSteeringWheelFollowTheColliders)
{
    DriveRig r(VehicleType::Car, 2);
    // Steering and throttle together, so the wheels both turn and roll and neither part of the
    // pose is trivial.
    r.drive(2.0, 0.6f, 0.5f, 0, 0);
    const CarController& car = *r.car;
    for (int i = 0; i < 4; ++i) {
        Vec3 p;
        Quat q;
        car.Wheel_Colliders[i]->getWorldPose(p, q);
        EXPECT_LT(glm::distance(p, car.Wheel_Transforms[i]->transform().position()), 1e-4f) << i;
        EXPECT_TRUE(nearlyEqual(q, car.Wheel_Transforms[i]->transform().rotation())) << i;
    }
    const float steer = car.Wheel_Colliders[0]->steerAngle;
    // Without a clear steering angle the comparison below would also pass for a steering wheel
    // that never moves.
    ASSERT_GT(steer, 5.0f);
    // The steering wheel turns six times as far as the road wheel and the other way, about its own
    // z axis: a steer angle of 10 gives -60.
    const Quat expected = r.vehicle->transform().rotation() * angleAxis(-6.0f * steer, {0, 0, 1});
    EXPECT_TRUE(nearlyEqual(car.SteeringWheelTransform->rotation(), expected));
}

// The spring and damper follow each wheel's sprung mass, the travel is sized so the spring is
// slack at full droop, and the force point sits below the centre of mass.
TEST(EasySuspensionTest, TunesEveryWheelFromItsSprungMass)
{
    for (const bool sizeTravel : {true, false}) {
        DriveRig r(VehicleType::Truck, 2, inScene("MainLevel", [sizeTravel](GameObject& v) {
                       auto* s = v.getComponent<game::EasySuspension>();
                       s->naturalFrequency = 7.0f;
                       s->dampingRatio = 0.9f;
                       s->setSuspensionDistance = sizeTravel;
                       // A travel the tuning must replace when setSuspensionDistance is on and
                       // leave alone when it is off.
                       for (auto* w : v.getComponentsInChildren<WheelCollider>()) w->suspensionDistance = 0.25f;
                   }));
        r.t.step();
        const float comY = r.body->centerOfMass().y;
        for (auto& wheel : r.car->Wheel_Colliders) {
            const float m = wheel->sprungMass();
            ASSERT_GT(m, 0.0f);
            // The stiffness is mass times natural frequency squared, 7 * 7 = 49. For 1000 of
            // sprung mass that gives a spring of 49000 and a damper of 2 * 0.9 * 7000 = 12600.
            const float k = m * 49.0f;
            EXPECT_NEAR(wheel->suspensionSpring.spring, k, k * 1e-4f);
            EXPECT_NEAR(wheel->suspensionSpring.damper, 2.0f * 0.9f * std::sqrt(k * m), 1.0f);
            // Brought into the vehicle's own space, since comY is measured there.
            const float y = r.vehicle->transform().inverseTransformPoint(wheel->transform().position()).y;
            // The height of the centre of mass above the wheel's lowest point, less forceShift.
            // With comY 1, y 0.6, radius 0.5 and a shift of 0.1 it is 0.8.
            EXPECT_NEAR(wheel->forceAppPointDistance, comY - y + wheel->radius - r.entry.forceShift, 1e-4f);
            // The travel at which the spring carries the wheel's share of the weight at its target
            // position; the mass cancels out. A target of 0.5 gives 9.81 / 24.5, about 0.4.
            const float travel = sizeTravel ? 9.81f / (wheel->suspensionSpring.targetPosition * 49.0f) : 0.25f;
            EXPECT_NEAR(wheel->suspensionDistance, travel, 1e-4f);
        }
    }
}
