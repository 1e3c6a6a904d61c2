#pragma once

#include "platform/scene/scene.h"

namespace scenes {

/// Gives a course cone (its object stands on the ground) a light body that a vehicle knocks over
/// and sends sliding: a grippy foot the size of its base, low enough to pass under any bumper, and
/// a slippery ball high up where a bumper meets it, so a push tips it over rather than shoving it
/// along upright.
void makeKnockableCone(platform::Scene& scene, platform::GameObject& cone, float baseRadius, float height);

} // namespace scenes
