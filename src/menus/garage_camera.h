#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

/// The garage camera: faces the target every frame and glides between its stations.
class GarageCamera final : public platform::Component {
public:
    platform::Ref<platform::Transform> target;
    std::vector<platform::Vec3> camPosition;
    float cameraMoveSpeed = 1.0f;
    int targetPosition = 0;

    void update() override;

    void NextTarget();
    void DeActivateTarget();
    /// Glides to station `number` when there is one, otherwise to the current station.
    void GoTarget(int number);
    void SetTarget(platform::Ref<platform::Transform> transform_t);
    /// Moves `resourceTransform` to `endPosition` in 1 / `speed` seconds, in equal steps.
    platform::Routine MoveResource(platform::Ref<platform::Transform> resourceTransform, platform::Vec3 endPosition,
                                   float speed);

private:
    void glideTo(int station);
};

} // namespace game
