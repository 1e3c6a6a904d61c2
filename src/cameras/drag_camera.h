#pragma once

#include "cameras/camera_move.h"
#include "platform/scene/component.h"

namespace game {

/// An on-screen drag area that allows or forbids orbiting the orbit camera.
class DragCamera final : public platform::Component {
public:
    static constexpr const char* kOrbitCameraName = "Camera-4-Orbit";

    platform::Ref<CameraMove> cm;

    void start() override;
    /// Bound to the drag area: true while a finger holds it.
    void EnableDrag(bool state);

private:
    platform::Routine findOrbitCamera();
};

} // namespace game
