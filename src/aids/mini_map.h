#pragma once

#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "progress/level_result.h"

namespace game::aids {

/// A small north-up map in a corner: a camera high above the vehicle that never turns with it,
/// so the place, the vehicle, its trailer and the obstacles keep their bearings on screen.
class MiniMap final : public platform::Component {
public:
    /// Ground seen from edge to edge of the map's height (m).
    static constexpr float kSpan = 34.0f;

    platform::Ref<platform::Camera> mapCamera;
    /// The level's result: the aid works only while the run goes on (none: always).
    platform::Ref<game::LevelReport> report;
    platform::Ref<platform::GameObject> frame;

    void start() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    platform::Ref<platform::GameObject> mVehicle;
};

} // namespace game::aids
