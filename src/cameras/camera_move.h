#pragma once

#include "platform/input/input.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

/// The orbit camera: one-finger drags orbit the target, pinching and the scroll wheel zoom,
/// and the pitch stays within its limits. Moves only while `canDrag` is set.
class CameraMove final : public platform::Component {
public:
    static constexpr float kTargetDelay = 0.3f;
    static constexpr float kDragGain = 0.02f;

    platform::Ref<platform::Transform> target;
    float distance = 1.5f;
    int cameraSpeed = 5;
    float xSpeed = 175.0f;
    float ySpeed = 75.0f;
    float pinchSpeed = 0.0f;
    float lastDist = 0.0f;
    float curDist = 0.0f;
    int yMinLimit = 10;
    int yMaxLimit = 80;
    float minDistance = 0.5f;
    float maxDistance = 1.5f;
    float x = 0.0f;
    float y = 0.0f;
    platform::Touch touch;
    bool canDrag = false;
    bool isGarage = false;
    float newXValue = -15.0f;
    float yOffset = 0.0f;

    void start() override;
    void lateUpdate() override;

private:
    platform::Routine findTarget();
};

} // namespace game
