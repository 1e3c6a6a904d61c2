/*
 * Puts an autopilot into the car, bus and truck level scenes and gives tests the shipped level
 * data to compare its drives with. Registration reads the levels and vehicles from the engine's
 * content directory once, and the scene builders keep them. The shipped* helpers instead read the
 * source data directory, afresh on each call. Load failures of a level set are thrown with the
 * loader's message.
 */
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
// The count must be at least 1, since an empty list would give std::clamp an upper bound below its
// lower one. With 5 entries, a choice of 7 becomes 4 and -1 becomes 0.
int clampIndex(int chosen, std::size_t count) { return std::clamp(chosen, 0, static_cast<int>(count) - 1); }
} // namespace

void registerAutopilotLevels(platform::Engine& engine)
{
    const auto& content = engine.config().contentDir;
    for (game::VehicleType kind : {game::VehicleType::Car, game::VehicleType::Bus, game::VehicleType::Truck}) {
        std::string error;
        auto set = scenes::loadLevelSet(scenes::levelFile(content, kind), kind, error);
        if (!set) throw std::runtime_error(error);
        // The scene builder outlives this function and may be copied, so it holds the lists
        // through shared pointers. They are const because every build of the scene reads the same
        // ones.
        auto levels = std::make_shared<const std::vector<scenes::LevelData>>(std::move(set->levels));
        auto vehicles = std::make_shared<const std::vector<scenes::VehicleSpec>>(scenes::loadVehicles(content, kind).vehicles);
        engine.scenes().registerScene(scenes::levelSceneName(kind), [kind, levels, vehicles](platform::Scene& scene) {
            scenes::buildLevelScene(scene, kind);
            const auto& store = scene.engine().store();
            auto& pilot = scene.createObject("Autopilot").addComponent<autopilot::Autopilot>();
            // The choice is read whenever the scene is built, so a test can change the saved
            // progress and reload without registering again.
            pilot.level = (*levels)[static_cast<std::size_t>(
                clampIndex(store.getInt(*game::keys::chosenLevel(kind)), levels->size()))];
            pilot.vehicle = (*vehicles)[static_cast<std::size_t>(
                clampIndex(store.getInt(*game::keys::chosenVehicle(kind)), vehicles->size()))];
        });
    }
}

namespace {
scenes::LevelSet shippedSet(game::VehicleType kind)
{
    std::string error;
    auto set = scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, kind), kind, error);
    if (!set) throw std::runtime_error(error);
    return *set;
}
} // namespace

scenes::LevelData shippedLevel(game::VehicleType kind, int index)
{
    // at() throws for an index past the end, and also for a negative one, which the cast turns
    // into a huge number.
    return shippedSet(kind).levels.at(static_cast<std::size_t>(index));
}

int shippedLevelCount(game::VehicleType kind) { return static_cast<int>(shippedSet(kind).levels.size()); }

int shippedAward(game::VehicleType kind, int index, int collisions)
{
    const auto coins = shippedLevel(kind, index).coins;
    static constexpr int kDefault[] = {3, 2, 1, 0};
    // A level's own coins take precedence over the defaults. Without them one collision pays 2 and
    // three pay 0, and `collisions` must be 0 to 3 because the plain array is not range-checked.
    return coins ? coins->at(static_cast<std::size_t>(collisions)) : kDefault[collisions];
}

const autopilot::Autopilot* autopilot(platform::Engine& engine)
{
    return engine.scene().findObjectOfType<autopilot::Autopilot>();
}

} // namespace testing_support
