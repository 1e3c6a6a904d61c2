#pragma once

#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "progress/level_result.h"

namespace game {

/// The hold countdown painted on the parking place, where it hides neither the vehicle nor the
/// place: while the vehicle is held there a ring standing over the place's far end fills round
/// as the hold runs, the place's outline pulses and a fill spreads over the place from its
/// entry; the bar across the place shrinks to nothing.
class HoldGauge final : public platform::Component {
public:
    /// Pulses a second of the place's outline while the hold runs.
    static constexpr float kPulseRate = 2.0f;

    /// The level's published result, which says whether the place is held and for how long still.
    platform::Ref<LevelReport> report;
    /// The bar; its local x scale is the share of the hold still to go.
    platform::Ref<platform::Transform> bar;
    /// The ring's pieces in the order they light, clockwise from the top.
    std::vector<platform::Ref<platform::GameObject>> ring;
    /// Drawn over the painted lines while held; its brightness pulses.
    std::vector<platform::Ref<platform::MeshRenderer>> outline;
    /// Spreads over the place as the hold runs: its local z scale is the share done.
    platform::Ref<platform::Transform> fill;

    void update() override;
    /// The share of the hold done, 0 to 1; 0 while not held.
    float done() const { return mDone; }

private:
    float mDone = 0.0f;
};

} // namespace game
