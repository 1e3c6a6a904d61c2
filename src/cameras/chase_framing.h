#pragma once

#include "cameras/smooth_follow.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

/// Keeps the parking place in the chase camera's picture as the vehicle nears it: the closer
/// the vehicle, the higher the chase camera stands and the further ahead of the vehicle it
/// looks, so it sees over the vehicle (and its trailer) into the place instead of at the back
/// of the cab. It only sets the chase camera's height and pivot offset, which the chase
/// camera eases towards as it always does.
class ChaseFraming final : public platform::Component {
public:
    /// Shares of the chase distance: the lift at the place, how far ahead the camera then
    /// looks, and where the change begins and is complete (distance from the place).
    static constexpr float kLift = 0.35f;
    static constexpr float kLookAhead = 0.25f;
    static constexpr float kFrom = 2.0f;
    static constexpr float kFull = 0.6f;

    platform::Ref<SmoothFollow> chase;
    platform::Ref<platform::Transform> place;

    void start() override;
    void update() override;

    /// 0 far from the place, 1 at it: how much of the lift applies.
    float closeness() const { return mCloseness; }

private:
    float mBaseHeight = 0.0f;
    platform::Vec3 mBaseOffset{0.0f};
    float mCloseness = 0.0f;
};

} // namespace game
