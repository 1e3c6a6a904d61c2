#include "support/autopilot_levels.h"

#include "game/saved_keys.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/scene/scene_manager.h"
#include "scenes/level_data.h"
#include "scenes/level_scene.h"
#include "scenes/vehicle_data.h"

namespace testing_support {

namespace {
int clampIndex(int chosen, std::size_t count) { return std::clamp(chosen, 0, static_cast<int>(count) - 1); }
} // namespace

void registerAutopilotLevels(platform::Engine& engine)
{
    const auto& content = engine.config().contentDir;
    for (game::VehicleType kind : {game::VehicleType::Car, game::VehicleType::Bus, game::VehicleType::Truck}) {
        std::string error;
        auto set = scenes::loadLevelSet(scenes::levelFile(content, kind), kind, error);
        if (!set) throw std::runtime_error(error);
        auto levels = std::make_shared<const std::vector<scenes::LevelData>>(std::move(set->levels));
        auto vehicles = std::make_shared<const std::vector<scenes::VehicleSpec>>(scenes::loadVehicles(content, kind).vehicles);
        engine.scenes().registerScene(scenes::levelSceneName(kind), [kind, levels, vehicles](platform::Scene& scene) {
            scenes::buildLevelScene(scene, kind);
            const auto& store = scene.engine().store();
            auto& pilot = scene.createObject("Autopilot").addComponent<scenes::Autopilot>();
            pilot.level = (*levels)[static_cast<std::size_t>(
                clampIndex(store.getInt(*game::keys::chosenLevel(kind)), levels->size()))];
            pilot.vehicle = (*vehicles)[static_cast<std::size_t>(
                clampIndex(store.getInt(*game::keys::chosenVehicle(kind)), vehicles->size()))];
        });
    }
}

const scenes::Autopilot* autopilot(platform::Engine& engine)
{
    return engine.scene().findObjectOfType<scenes::Autopilot>();
}

} // namespace testing_support
