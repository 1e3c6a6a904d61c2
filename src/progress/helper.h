#pragma once

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// The guidance arrow on the vehicle: keeps level, points at the parking place and hides for
/// the rest of the scene once the vehicle is within DistanceToHide of it.
class Helper final : public platform::Component {
public:
    platform::Ref<platform::GameObject> Target;
    float DistanceToHide = 0.0f;
    bool Started = false;

    static constexpr double kFindDelay = 0.02; // seconds of game time

    void start() override;
    void onEnable() override;
    void update() override;

private:
    platform::Routine startup();
};

} // namespace game
