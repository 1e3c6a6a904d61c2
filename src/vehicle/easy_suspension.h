#pragma once

#include "platform/physics/wheel_collider.h"
#include "platform/scene/children_lookup.h"
#include "platform/scene/component.h"

namespace game {

/// Re-tunes the spring of every wheel of the vehicle each frame from a natural frequency and a
/// damping ratio, so the suspension feels the same whatever the vehicle weighs.
class EasySuspension final : public platform::Component {
public:
    float naturalFrequency = 10.0f;
    float dampingRatio = 0.8f;
    float forceShift = 0.03f;
    bool setSuspensionDistance = true;

    void update() override;

private:
    platform::ChildrenLookup<platform::WheelCollider> mWheels;
};

} // namespace game
