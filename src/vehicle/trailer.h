#pragma once

#include <vector>

#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/component.h"

namespace game {

/// A towed trailer: poses its wheel meshes, sets its centre of mass and keeps a small drive
/// torque on its grounded wheels so they never stick. The coupling is scene data.
class Trailer final : public platform::Component {
public:
    static constexpr float kRollingTorque = 0.3f;

    std::vector<platform::Ref<platform::WheelCollider>> Wheel_Colliders;
    std::vector<platform::Ref<platform::Transform>> Wheel_Transforms;
    platform::Ref<platform::Rigidbody> rigid;
    platform::Vec3 centerOfMass{0.0f};

    void start() override;
    void update() override;
};

} // namespace game
