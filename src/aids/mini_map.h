#pragma once

#include <array>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/ui/widgets.h"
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
    /// Over the map, in the frame: the vehicle as an arrow along its heading, and a pin on the
    /// parking place (at the frame's edge, on its bearing, while the place is out of sight).
    platform::Ref<platform::Image> arrow;
    platform::Ref<platform::RectTransform> pin;

    /// The arrow's pictures, one every 360/kArrowTurns degrees clockwise from north.
    static constexpr int kArrowTurns = 24;
    static const std::array<platform::TexturePtr, kArrowTurns>& arrowSprites();

    void start() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    void markOverlay();

    platform::Ref<platform::GameObject> mVehicle;
    platform::Ref<platform::GameObject> mPlace;
};

} // namespace game::aids
