#pragma once

#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "scenes/level_data.h"

namespace scenes {

/// Drives a course's traffic vehicle (a kinematic body) along its fixed path, on the level's
/// own time: paused, it stands; its pose follows TrafficData::poseAt, which the autopilot reads
/// too to wait for a gap.
class TrafficVehicle final : public platform::Component {
public:
    TrafficData data;

    /// Seconds of play since the level began, as the traffic counts them.
    float elapsed() const { return mElapsed; }

    void start() override;
    void fixedUpdate() override;

private:
    void moveTo(float t, bool teleport);

    platform::Ref<platform::Rigidbody> mBody;
    float mElapsed = 0.0f;
};

} // namespace scenes
