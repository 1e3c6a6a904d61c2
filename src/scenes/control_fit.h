#pragma once

#include "platform/ref.h"
#include "scenes/level_controls.h"

namespace game {
class CarInput;
}

namespace scenes {

/// Fits the level's controls to the player's settings: the tilt's gain and dead zone, the size
/// and side of the on-screen driving controls, a RECENTRE button for tilt steering, and the
/// key and gamepad hints on the buttons.
void fitControls(platform::Scene& scene, const LevelUi& ui, platform::Ref<game::CarInput> input);

/// Scales the bottom-anchored controls under `root` about their corners by `scale`, and mirrors
/// them left for right when `mirror` is set. Controls along the top edge keep their places (the
/// HUD's corners are taken there).
void resizeAndMirror(platform::GameObject& root, float scale, bool mirror);
/// Moves a widget to the same place on the other side: left for right.
void mirror(platform::RectTransform& rect);

/// Where the map's frame ends above the left-hand controls (its bottom edge, in reference
/// pixels from the bottom): the horn, lights and steering stay under it at any size.
inline constexpr float kLeftColumnRoom = 450.0f;

} // namespace scenes
