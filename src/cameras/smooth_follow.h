#pragma once

#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

/// The chase camera: trails the vehicle at a fixed distance and height, turns after its heading
/// the quicker the faster it goes, and eases its height. Its start-up applies the saved screen
/// resolution and loads the level scene a second time ("Loaded").
class SmoothFollow final : public platform::Component {
public:
    /// Speed (m/s) from which the heading follows at the full damping: 40/3.
    static constexpr float kFullDampingSpeed = 40.0f / 3.0f;

    platform::Ref<platform::Transform> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    platform::Vec3 offset{0.0f};
    platform::Ref<platform::Rigidbody> CarRigidBody;

    void start() override;
    void lateUpdate() override;

private:
    platform::Routine startUp();
};

} // namespace game
