#pragma once

#include "platform/ref.h"
#include "game/vehicle_type.h"
#include "scenes/level_controls.h"
#include "scenes/level_data.h"

namespace platform {
class Scene;
}
namespace game {
class CameraManager;
class CarInput;
class LevelReport;
}

namespace scenes {

/// What the aids need of the level scene.
struct LevelAidsContext {
    const LevelUi* ui = nullptr;
    platform::Ref<game::CarInput> input;
    platform::Ref<game::CameraManager> cameras;
    game::VehicleType kind = game::VehicleType::Car;
    int level = 0;
    const LevelData* data = nullptr;
    /// The chosen level's published result, which every aid follows.
    platform::Ref<game::LevelReport> report;
};

/// The route is painted on the first levels of each kind, while the way is new to the player.
inline constexpr int kRouteLevels = 3;

/// The driving aids the player has left on in Settings: parking sensors with their HUD strip,
/// the reversing camera with guide lines, the north-up map, the ghost of the best run and, on
/// the first levels, the way to the place painted on the ground; and
/// the replay of every attempt, offered on the level-end panels. The aids' HUD sits on a canvas
/// below the level's panels, the replay bar on one above them.
void addLevelAids(platform::Scene& scene, const LevelAidsContext& context);

} // namespace scenes
