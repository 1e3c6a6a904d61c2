#include <algorithm>
#include <cmath>

#include "platform/physics/wheel_model.h"

namespace platform::detail {

namespace {

/// Rolling slower than this (m/s) the motor drives again instead of braking against the roll.
constexpr float kCounterBrakeSpeed = 0.3f;
/// Share of the speed limit over which a governed torque fades out: the speed settles smoothly.
constexpr float kGovernorBand = 0.3f;

float governor(float limit, float speed)
{
    return std::clamp((limit - speed) / std::max(0.05f, kGovernorBand * limit), 0.0f, 1.0f);
}

} // namespace

void shapeDrive(const std::vector<WheelCollider*>& wheels, float forwardSpeed, float dt)
{
    // A brake on any wheel (the handbrake holds the rear ones) ends the creep of all of them.
    bool braked = false;
    for (const WheelCollider* w : wheels) braked = braked || w->state().brake > 0.0f;
    for (WheelCollider* wp : wheels) {
        const Drivetrain& d = wp->drive;
        WheelState& st = wp->state();
        // latchWheels put the target angle in `steer` and the heading along it; the rack turns
        // from where the wheel stood last step.
        const float target = st.steer;
        if (d.steerRate > 0.0f && st.steerSet) {
            const float most = d.steerRate * dt;
            st.steer = st.steerNow + std::clamp(target - st.steerNow, -most, most);
            st.heading = angleAxis(st.steer - target, st.up) * st.heading;
        }
        st.steerNow = st.steer;
        st.steerSet = true;

        if (braked) st.creepDir = 0;
        if (st.motor != 0.0f) {
            const int dir = st.motor > 0.0f ? 1 : -1;
            st.creepDir = dir;
            const float rolling = static_cast<float>(dir) * forwardSpeed; // > 0 along the motor
            if (d.counterBrake > 0.0f && rolling < -kCounterBrakeSpeed) {
                st.brake += d.counterBrake * std::min(1.0f, std::abs(st.motor) / std::max(1e-3f, d.counterBrakeFull));
                st.motor = 0.0f;
            } else if (dir < 0 && d.reverseSpeed > 0.0f) {
                st.motor *= governor(d.reverseSpeed, rolling);
                // A governed-out wheel still counts as driven: no driveline drag against the pedal.
                if (st.motor == 0.0f) st.motor = -1e-6f;
            }
        } else if (!braked && st.creepDir != 0 && d.creepSpeed > 0.0f) {
            const float rolling = static_cast<float>(st.creepDir) * forwardSpeed;
            // Above the creep speed the torque is 0 and the driveline drags the vehicle down to it.
            st.motor = static_cast<float>(st.creepDir) * d.creepTorque * governor(d.creepSpeed, rolling);
        }
    }
}

} // namespace platform::detail
