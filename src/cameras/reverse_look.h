#pragma once

#include "cameras/smooth_follow.h"
#include "platform/scene/component.h"

namespace game {

/// The chase camera looks where a reversing driver looks: after half a second of reversing it
/// swings round over the tail to look the way the vehicle goes, and back once it drives
/// forwards again (a driving aid, on unless switched off).
class ReverseLook final : public platform::Component {
public:
    /// Seconds of reversing before the camera turns, and of driving forwards before it turns back.
    static constexpr float kAfter = 0.5f;
    static constexpr float kBackAfter = 0.3f;
    /// Seconds the swing takes.
    static constexpr float kTurnTime = 0.9f;
    /// Slower than this (m/s) the vehicle stands: the camera stays as it is.
    static constexpr float kMoving = 0.3f;

    platform::Ref<SmoothFollow> chase;

    void update() override;
    /// 0 looking forwards, 1 looking back over the tail.
    float look() const { return mLook; }

private:
    float mReversing = 0.0f, mForwards = 0.0f;
    bool mBack = false;
    float mLook = 0.0f;
};

} // namespace game
