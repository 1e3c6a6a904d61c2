#pragma once

#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game::aids {

/// A small north-up map in a corner: a camera high above the vehicle that never turns with it,
/// so the place, the vehicle, its trailer and the obstacles keep their bearings on screen.
class MiniMap final : public platform::Component {
public:
    /// Ground seen from edge to edge of the map's height (m).
    static constexpr float kSpan = 34.0f;

    platform::Ref<platform::Camera> mapCamera;
    /// The level's driving controls: the aid works only while they are up (not on a level-end panel).
    platform::Ref<platform::GameObject> controls;
    platform::Ref<platform::GameObject> frame;

    void start() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    platform::Ref<platform::GameObject> mVehicle;
};

} // namespace game::aids
