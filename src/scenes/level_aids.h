#pragma once

#include "platform/ref.h"

namespace platform {
class Scene;
}
namespace game {
class CarInput;
}

namespace scenes {

/// The driving aids the player has left on in Settings: parking sensors with their HUD strip,
/// the reversing camera with guide lines, and the north-up map. Built on a canvas of their own
/// below the level's panels.
void addLevelAids(platform::Scene& scene, platform::Ref<game::CarInput> input);

} // namespace scenes
