#pragma once

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

/// A simple follow camera: eases towards a point fixed in the vehicle's own frame and turns
/// to face the vehicle.
class SmoothFollow2 final : public platform::Component {
public:
    platform::Ref<platform::Transform> target;
    float distance = 3.0f;
    float height = 3.0f;
    float damping = 5.0f;
    bool smoothRotation = true;
    bool followBehind = true;
    float rotationDamping = 10.0f;

    void start() override;
    void lateUpdate() override;
};

} // namespace game
