#pragma once

#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "progress/level_result.h"

namespace game {

/// The hold countdown painted on the parking place: a bar across the place that shows while the
/// vehicle is parked and shrinks to nothing over the hold, so the player sees it without
/// looking away from the lines.
class HoldGauge final : public platform::Component {
public:
    /// The level's published result, which says whether the place is held and for how long still.
    platform::Ref<LevelReport> report;
    /// The bar; its local x scale is the share of the hold still to go.
    platform::Ref<platform::Transform> bar;

    void update() override;
};

} // namespace game
