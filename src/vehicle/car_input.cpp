/*
 * Keeps the current steering, pedal and handbrake values and passes them to CarController::Move()
 * each frame. The button handlers write these values, so a press lasts until something else
 * changes them. Startup is a routine that reads the saved control mode, waits, then finds the
 * vehicle; update() does nothing until started is set. In wheel and tilt modes update() overwrites
 * SteerInput every frame, while with the arrows it keeps what the steer handlers last wrote.
 */
#include "vehicle/car_input.h"

#include <algorithm>
#include <cmath>

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"
#include "platform/strings.h"

namespace game {

void CarInput::start() { startRoutine(startUp()); }

platform::Routine CarInput::startUp()
{
    co_await platform::wait(kHelperDelay);
    helperArrow = scene().findWithTag("Helper");
    helperArrow->setActive(false);
    controllType = saved(ControlMode::Arrows);
    applyControlMode(store().getInt(keys::kControll));
    // Gives CarController::start() time to copy the alarm across; read too early, reverseAlram
    // could still be empty.
    co_await platform::wait(kVehicleDelay);
    const platform::Ref<platform::GameObject> player(scene().findWithTag("Player"));
    carController = player->getComponent<CarController>();
    started = true;
    if (carController) reverseAlarm = carController->reverseAlram;
}

void CarInput::applyControlMode(int mode)
{
    // Any other value steers with the arrows and leaves both sets as the scene has them.
    if (mode == saved(ControlMode::Arrows)) {
        arrowControlls->setActive(true);
        steeringWheelControll->setActive(false);
        controllType = mode;
    }
    if (mode == saved(ControlMode::SteeringWheel)) {
        arrowControlls->setActive(false);
        steeringWheelControll->setActive(true);
        controllType = mode;
    }
    // Tilt has no on-screen steering control, so both sets are hidden.
    if (mode == saved(ControlMode::Tilt)) {
        arrowControlls->setActive(false);
        steeringWheelControll->setActive(false);
        controllType = mode;
    }
}

void CarInput::update()
{
    if (!started) return;
    const platform::Vec3 a = input().acceleration();
    // A zero smoothing time takes the reading at once (and never divides 0 by 0 when paused).
    const float t = accelSmooth > 0.0f ? std::clamp(time().deltaTime() / accelSmooth, 0.0f, 1.0f) : 1.0f;
    // The neutral reading is subtracted before smoothing. With a delta time of 0.02 and
    // accelSmooth 0.5, each frame closes 4% of the gap.
    curAc += ((a - zeroAc) - curAc) * t;
    // At the default sensibility of 10, a smoothed tilt of 0.05 gives half steering, and 0.1 or
    // more gives full lock.
    GetAxisH = std::clamp(accelSensibility * curAc.x, -1.0f, 1.0f);
    if (tiltDeadZone > 0.0f) {
        // Past the dead zone steering starts again from zero, so there is no jump at its edge.
        const float past = std::max(0.0f, std::fabs(GetAxisH) - tiltDeadZone) / (1.0f - std::min(tiltDeadZone, 0.99f));
        // The amount past the zone has no sign, so copysign puts the side back. With a dead zone
        // of 0.2, a reading of -0.6 becomes -0.5.
        GetAxisH = std::copysign(past, GetAxisH);
    }

    if (controllType == saved(ControlMode::SteeringWheel)) SteerInput = SW->GetClampedValue();
    if (controllType == saved(ControlMode::Tilt)) SteerInput = GetAxisH;
    // Switched off, the vehicle is driven by something else (a replay posing it): no drive step.
    if (!carController->enabled()) return;
    carController->Move(SteerInput, ThrottleInput, BrakeInput, HandBrakeInput);

    // The diagnostic sits on a desktop key: only for developers.
    if (engine().devMode() && input().getKey(platform::Key::E)) logInputs();
}

void CarInput::logInputs()
{
    using platform::shortestFloat;
    log().info("SteerInput: " + shortestFloat(SteerInput) + " ThrottleInput : " + shortestFloat(ThrottleInput) +
               "BrakeInput: " + shortestFloat(BrakeInput) + " HandBrakeInput : " + shortestFloat(HandBrakeInput) +
               " isReverseTemp : " + (isReverseTemp ? "True" : "False"));
}

void CarInput::Throttle()
{
    // Reversing sends a negative brake value, which Move() turns into reverse thrust.
    // ThrottleInput can stay as it is, since the drive step lets brake win.
    if (ReverseGear) {
        BrakeInput = -1.0f;
        isReverseTemp = true;
        if (reverseAlarm && !reverseAlarm->isPlaying()) reverseAlarm->play();
    } else {
        ThrottleInput = 1.0f;
        BrakeInput = 0.0f;
    }
}

void CarInput::ThrottleRalease()
{
    // Clears both pedals because ToggleReverse() may have flipped the gear while the pedal was
    // held.
    ThrottleInput = 0.0f;
    BrakeInput = 0.0f;
    if (reverseAlarm && reverseAlarm->isPlaying()) reverseAlarm->stop();
    isReverseTemp = false;
}

void CarInput::Brake(bool press)
{
    // The brake button works through the handbrake input and so acts on the rear wheels;
    // BrakeInput is kept for reversing.
    HandBrakeInput = press ? 1.0f : 0.0f;
    const float intensity = press ? 1.0f : 0.0f;
    CarController& controller = *carController;
    // at() throws when the vehicle has fewer than two back lights; the handbrake value is already
    // set by then.
    controller.backLights.at(0)->intensity = intensity;
    controller.backLights.at(1)->intensity = intensity;
    if (!controller.carBackLightMaterial) throw platform::MissingReference("the vehicle has no brake-light material");
    controller.carBackLightMaterial->setFloat("_Intensity", press ? kBrakeLightOn : kBrakeLightOff);
}

// Shares its value with Brake(), so releasing either one lets go of both.
void CarInput::HandBrake(bool press) { HandBrakeInput = press ? 1.0f : 0.0f; }

void CarInput::ToggleReverse()
{
    // A pedal already held keeps its direction until Throttle() is called again.
    ReverseGear = !ReverseGear;
    ReverseTarget->sprite = ReverseGear ? ReverseSprite_R : ReverseSprite_D;
}

void CarInput::ToggleHelper() { helperArrow->setActive(!helperArrow->activeSelf()); }

void CarInput::Steer(bool left) { SteerInput = left ? -1.0f : 1.0f; }

void CarInput::SteerRelease() { SteerInput = 0.0f; }

void CarInput::ResetAxes()
{
    // Zeroing curAc as well straightens the steering at once; otherwise it would ease over from
    // the old tilt.
    zeroAc = input().acceleration();
    curAc = platform::Vec3(0.0f);
}

} // namespace game
