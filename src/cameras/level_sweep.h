#pragma once

#include <functional>
#include <string_view>

#include "cameras/smooth_follow.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

/// The level's opening shot, on the main camera next to its chase camera: the camera starts
/// over the parking place, looking at it from the vehicle's side, and eases over to the chase
/// view behind the vehicle. It reports when it begins and ends, and the level holds its clock
/// meanwhile. Any input of the player's cuts straight to the chase view: a key, a touch or
/// click, a gamepad button or stick, or a driving control the scene reports pressed (so the
/// autopilot's first press skips it too). Tilting is not input: a phone in the hand always
/// tilts a little.
///
/// Its late update must run after the chase camera's (add it after the SmoothFollow): during
/// the sweep it overrides where the chase camera put the camera, and it hands over on exactly
/// the chase camera's resting view, so the chase camera carries on from there without a jump.
class LevelSweep final : public platform::Component {
public:
    /// The part of the level intro the sweep holds.
    static constexpr std::string_view kIntroPart = "camera sweep";
    /// Seconds of game time from the place to the vehicle: enough to read the place, short
    /// enough for a retry.
    static constexpr float kDuration = 2.5f;
    /// Gamepad stick or trigger travel (share of full) that counts as a push rather than drift.
    static constexpr float kPadPush = 0.5f;

    platform::Ref<SmoothFollow> chase;
    platform::Ref<platform::Transform> place;      // the parking place the sweep starts on
    platform::Ref<platform::Transform> spawnPoint; // where the vehicle starts: the place is seen from its side
    /// Told true as the sweep begins (awake) and false once, as it ends or is skipped.
    std::function<void(bool)> onSweeping;
    /// Whether a driving control is held (a pedal, an arrow): counts as input.
    std::function<bool()> controlPressed;

    void awake() override;
    void update() override;
    void lateUpdate() override;

    /// True while the camera is on its way (the intro is held).
    bool sweeping() const { return !mDone; }
    /// The view over the parking place the sweep starts from.
    CameraView opening() const;

private:
    bool playerActed() const;
    void finish();
    void show(const CameraView& view);

    float mTime = 0.0f;
    bool mDone = false;
    bool mHandedOver = false;
};

} // namespace game
