/*
 * Turns the driver's inputs into wheel torque, steering angle and body velocity. Move() is the
 * physical step, while GearChanging() runs beside it as a routine and changes m_GearNum, which the
 * next step reads for its ratio and revs. m_CurrentTorque also carries over: traction control
 * adjusts it at the end of one step and the drive uses it in the next. start() must come first,
 * because it fetches the body and the audio component that these paths use.
 */
#include "vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"

namespace game {

using platform::Ref;
using platform::Vec3;

namespace {

// Rises quickly and flattens towards 1: 0.2 gives 0.36 and 0.8 gives 0.96.
float curveFactor(float factor) { return 1.0f - (1.0f - factor) * (1.0f - factor); }
// Unclamped lerp: the rev range may be asked for values outside 0..1.
float ulerp(float from, float to, float value) { return (1.0f - value) * from + value * to; }

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

void CarController::start()
{
    nightLights->setActive(store().getInt(keys::kNightMode) == kYes);

    audioCar = gameObject().getComponent<CarAudio>();
    const std::string& sceneName = scenes().activeSceneName();
    // CarInput takes its alarm from reverseAlram after its own start delay, so the copy has to be
    // made here.
    if (audioCar->reverseAlarm) {
        reverseAlram = audioCar->reverseAlarm;
    } else if (contains(sceneName, "Bus")) {
        log().info("Please add reverse alarm audio source on CarAudio component");
    }

    // A scene name containing "Garage" also stops Move() from obeying inputs. A GarageSceneName
    // without that word gets the same quiet setup but keeps its controls.
    if (contains(sceneName, "Garage")) {
        canControll = false;
        applyGarageActions();
    } else if (sceneName == GarageSceneName) {
        applyGarageActions();
    }

    for (int i = 0; i < 4; ++i) {
        Wheel_Transforms[i].require();
        Wheel_Colliders[i].require();
    }
    // If both lines reach the same body, the second one wins, so their order decides the final
    // centre of mass.
    Ref<platform::Rigidbody>(Wheel_Colliders[0]->attachedRigidbody())->setCenterOfMass(Vec3(0.0f));
    Ref<platform::Rigidbody>(gameObject().getComponent<platform::Rigidbody>())->setCenterOfMass(CentreOfMass->localPosition());

    // Overwrites any configured HandbrakeTorque before Move() scales it by the handbrake input.
    HandbrakeTorque = kLockingTorque;
    m_Rigidbody = gameObject().getComponent<platform::Rigidbody>();
    m_CurrentTorque = EngineTorque;
    startRoutine(GearChanging());
}

void CarController::applyGarageActions()
{
    audioCar->setEnabled(false);
    if (anim) anim->crossFade("Null", 0.0003f);
    helper->setActive(false);
    nightLights->setActive(false);
}

void CarController::update()
{
    if (SteeringWheelTransform) {
        const float roadWheel = Wheel_Colliders[0]->steerAngle;
        // A road wheel angle of 10 gives -60 about the local z axis, applied on top of the body's
        // rotation so the steering wheel also turns with the vehicle.
        SteeringWheelTransform->setRotation(transform().rotation() *
                                            platform::angleAxis(-6.0f * roadWheel, Vec3(0, 0, 1)));
    }
    WheelAlign();
}

void CarController::WheelAlign()
{
    // Called from update() and not from Move(), so the visible wheels follow their colliders even
    // when no drive step runs.
    for (int i = 0; i < 4; ++i) {
        Vec3 position;
        platform::Quat rotation;
        Wheel_Colliders[i]->getWorldPose(position, rotation);
        Wheel_Transforms[i]->transform().setPositionAndRotation(position, rotation);
    }
}

float CarController::CurrentSpeed() const { return glm::length(m_Rigidbody->velocity()) * kMsToMph; }

void CarController::Move(float steering, float accel, float footbrake, float handbrake)
{
    // Returning here also leaves Revs, m_GearFactor and m_CurrentTorque at their last values.
    if (!canControll) {
        for (auto& wheel : Wheel_Colliders) {
            wheel->motorTorque = 0.0f;
            wheel->brakeTorque = kHoldTorque;
        }
        return;
    }

    steering = std::clamp(steering, -1.0f, 1.0f);
    accel = std::clamp(accel, 0.0f, 1.0f);
    // Only negative footbrake counts: -1 becomes a brake of 1, and anything from 0 up becomes 0.
    const float brake = std::clamp(-footbrake, 0.0f, 1.0f);
    handbrake = std::clamp(handbrake, 0.0f, 1.0f);

    // Held at 0: past three times the limit the wheels would turn against the player's input.
    MaximumSteerAngle = std::max(0.0f, MaxSteerInput - CurrentSpeed() / 3.0f);
    // With MaxSteerInput 25, a speed of 30 mph leaves a limit of 15, so half steering gives 7.5.
    m_SteerAngle = steering * MaximumSteerAngle;
    Wheel_Colliders[0]->steerAngle = m_SteerAngle;
    Wheel_Colliders[1]->steerAngle = m_SteerAngle;

    SteerHelper();
    ApplyDrive(accel, brake);
    CapSpeed();

    // Must follow ApplyDrive(), which zeroes the brake torque on every wheel; set earlier, the
    // handbrake would be lost. That same reset releases the rear wheels on the next step once the
    // input is 0.
    if (handbrake > 0.0f) {
        const float torque = handbrake * HandbrakeTorque;
        Wheel_Colliders[2]->brakeTorque = torque;
        Wheel_Colliders[3]->brakeTorque = torque;
    }

    CalculateRevs();
    AddDownForce();
    TractionControl();
}

void CarController::SteerHelper()
{
    // Leaving early keeps the old m_OldRotation, so the first step with all wheels grounded again
    // compares against the yaw from before.
    for (auto& wheel : Wheel_Colliders) {
        platform::WheelHit hit;
        // A wheel in the air: the body's heading says nothing about where it travels.
        if (!wheel->getGroundHit(hit) || glm::dot(hit.normal, hit.normal) < 1e-10f) return;
    }
    const float yaw = transform().eulerAngles().y;
    // Turns the velocity by a share of the yaw change: from 80 to 84 with m_SteerHelper 0.5 it
    // turns by 2. A change of 10 or more, such as a wrap from 359 to 1, is skipped, but the new
    // yaw is still stored so the next step starts afresh.
    if (std::fabs(m_OldRotation - yaw) < 10.0f) {
        const float turn = (yaw - m_OldRotation) * m_SteerHelper;
        m_Rigidbody->setVelocity(platform::angleAxis(turn, Vec3(0, 1, 0)) * m_Rigidbody->velocity());
    }
    m_OldRotation = yaw;
}

void CarController::ApplyDrive(float accel, float brake)
{
    // at() throws if the vehicle has no ratio for this gear, so gearRatio needs NoOfGears entries.
    const float ratio = gearRatio.at(static_cast<std::size_t>(m_GearNum));
    // The torque is shared among the driven wheels: 1400 at full throttle and ratio 1 gives 350 on
    // each of four or 700 on each of two.
    switch (m_CarDriveType) {
    case CarDriveType::FourWheelDrive: {
        const float thrust = accel * (m_CurrentTorque / 4.0f) * ratio;
        for (auto& wheel : Wheel_Colliders) wheel->motorTorque = thrust;
        break;
    }
    case CarDriveType::FrontWheelDrive: {
        const float thrust = accel * (m_CurrentTorque / 2.0f) * ratio;
        Wheel_Colliders[0]->motorTorque = Wheel_Colliders[1]->motorTorque = thrust;
        break;
    }
    case CarDriveType::RearWheelDrive: {
        const float thrust = accel * (m_CurrentTorque / 2.0f) * ratio;
        Wheel_Colliders[2]->motorTorque = Wheel_Colliders[3]->motorTorque = thrust;
        break;
    }
    }

    // The brake pedal reverses; standing still is the handbrake's job.
    for (auto& wheel : Wheel_Colliders) {
        // Reverse thrust goes to all four wheels whatever the drive type and replaces the torque
        // set above, so brake wins when both pedals are given.
        if (brake > 0.0f) {
            wheel->brakeTorque = 0.0f;
            wheel->motorTorque = -ReverseTorque * brake;
        } else {
            if (accel == 0.0f) wheel->motorTorque = 0.0f;
            wheel->brakeTorque = 0.0f;
        }
    }
}

void CarController::CapSpeed()
{
    const Vec3 velocity = m_Rigidbody->velocity();
    const float k = m_SpeedType == SpeedType::MPH ? kMsToMph : kMsToKph;
    const float length = glm::length(velocity);
    if (length * k > m_Topspeed) {
        // With a top speed near 0 the length can be tiny too, and the guard avoids dividing by it.
        // Dividing m_Topspeed by k turns it back into the body's own velocity unit.
        const Vec3 direction = length > 1e-5f ? velocity / length : Vec3(0.0f);
        m_Rigidbody->setVelocity((m_Topspeed / k) * direction);
    }
}

void CarController::CalculateGearFactor()
{
    const float n = static_cast<float>(NoOfGears);
    const float low = static_cast<float>(m_GearNum) / n;
    const float high = static_cast<float>(m_GearNum + 1) / n;
    // Finds where the speed lies within the current gear's band. Gear 2 of 5 covers 0.4 to 0.6 of
    // top speed, so 100 out of 200 gives 0.5.
    const float target =
        low == high ? 0.0f : std::clamp((std::fabs(CurrentSpeed() / m_Topspeed) - low) / (high - low), 0.0f, 1.0f);
    // Closes part of the gap each step, a tenth at a delta time of 0.02. The clamp keeps a long
    // frame from overshooting the target.
    m_GearFactor += (target - m_GearFactor) * std::clamp(5.0f * time().deltaTime(), 0.0f, 1.0f);
}

void CarController::CalculateRevs()
{
    CalculateGearFactor();
    // Higher gears raise the bottom of the rev range. Gear 2 with a boundary of 1 runs from 0.64
    // to 1, so a gear factor of 0.5 gives revs of 0.82.
    const float gearNumFactor = static_cast<float>(m_GearNum) / static_cast<float>(NoOfGears);
    const float revsRangeMin = ulerp(0.0f, m_RevRangeBoundary, curveFactor(gearNumFactor));
    const float revsRangeMax = ulerp(m_RevRangeBoundary, 1.0f, gearNumFactor);
    Revs = ulerp(revsRangeMin, revsRangeMax, m_GearFactor);
}

void CarController::AddDownForce()
{
    platform::Rigidbody& body = *Ref<platform::Rigidbody>(Wheel_Colliders[0]->attachedRigidbody());
    // Pushes along the body's own down axis, not the world's, and grows with speed: 100 times a
    // velocity of 20 is 2000.
    body.addForce(-transform().up() * m_Downforce * glm::length(body.velocity()));
}

void CarController::TractionControl()
{
    // Runs once per driven wheel, so one step can change the shared torque by up to 40 with four
    // driven wheels and 20 with two. A wheel off the ground counts as slip 0.
    auto adjust = [this](int wheel) {
        platform::WheelHit hit;
        const bool grounded = Wheel_Colliders[wheel]->getGroundHit(hit);
        AdjustTorque(grounded ? hit.forwardSlip : 0.0f);
    };
    switch (m_CarDriveType) {
    case CarDriveType::FourWheelDrive:
        for (int i = 0; i < 4; ++i) adjust(i);
        break;
    case CarDriveType::RearWheelDrive:
        adjust(2);
        adjust(3);
        break;
    case CarDriveType::FrontWheelDrive:
        adjust(0);
        adjust(1);
        break;
    }
}

void CarController::AdjustTorque(float forwardSlip)
{
    // One slipping and one gripping wheel cancel out: 1200 drops to 1190 and returns to 1200.
    // Recovery stops at EngineTorque.
    if (forwardSlip >= m_SlipLimit && m_CurrentTorque >= 0.0f) {
        m_CurrentTorque -= 10.0f;
    } else {
        m_CurrentTorque += 10.0f;
        if (m_CurrentTorque > EngineTorque) m_CurrentTorque = EngineTorque;
    }
}

// Looked up on every use because CarAudio::start() creates the source, which may happen after this
// component has started.
platform::AudioSource& CarController::engineSource() const { return *audioCar->audioSource; }

platform::Routine CarController::GearChanging()
{
    constexpr float n = static_cast<float>(NoOfGears);
    co_await platform::wait(0.3);
    for (;;) {
        if (!Reversng) {
            const float f = std::fabs(CurrentSpeed() / m_Topspeed);
            const int g = m_GearNum;
            // Gear 1 holds between 0.2 and 0.4 of top speed; below that it shifts down, above it
            // shifts up, and exactly on an edge it stays. Each pass moves one gear at most, so a
            // sudden change of speed takes several passes to catch up.
            if (g >= 1 && f < static_cast<float>(g) / n) {
                engineSource().setVolume(0.7f);
                co_await platform::nextFrame();
                engineSource().setVolume(1.0f);
                m_GearNum = g - 1;
            } else if (f > static_cast<float>(g + 1) / n && g < NoOfGears - 1) {
                engineSource().setVolume(0.3f);
                if (anim) anim->setBool("Gear", true);
                // m_GearNum changes only after this delay, so the old gear's ratio keeps driving
                // during the shift.
                co_await platform::wait(GearShiftDelay);
                engineSource().setVolume(1.0f);
                if (anim) anim->setBool("Gear", false);
                m_GearNum = g + 1;
            }
        }
        co_await platform::wait(0.3);
    }
}

} // namespace game
