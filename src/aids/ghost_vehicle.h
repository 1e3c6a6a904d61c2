#pragma once

#include "aids/ghost_file.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game::aids {

/// The best run so far, driven again beside the player as a see-through copy of the vehicle's
/// body, step for step from the same start. It touches nothing: it has no colliders.
class GhostVehicle final : public platform::Component {
public:
    Ghost ghost;

    void update() override;
    void fixedUpdate() override;

    /// The ghost's body once built (it is built when the player's vehicle appears).
    platform::Ref<platform::GameObject> body() const { return mBody; }
    std::size_t frame() const { return mFrame; }

private:
    /// Builds the body as soon as the player's vehicle is there (before its first step).
    bool ensureBuilt();

    platform::Ref<platform::GameObject> mBody;
    std::size_t mFrame = 0;
    bool mBuilt = false;
};

} // namespace game::aids
