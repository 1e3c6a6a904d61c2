/*
 * Ties scene names to the functions that build them and starts the game from that table.
 * Registration and the list of names read the same table, so they cannot drift apart. startGame
 * works in a fixed order: store, settings, screen insets, scenes and the after-build hook come
 * before the first load, so that the first scene finds them all in place.
 */
#include "scenes/registry.h"

#include <vector>

#include "platform/engine.h"
#include "scenes/app_options.h"
#include "scenes/demo_scene.h"
#include "scenes/device_conventions.h"
#include "scenes/failure_screen.h"
#include "scenes/gallery_scene.h"
#include "scenes/garage_scenes.h"
#include "scenes/map_old_scene.h"
#include "scenes/level_scene.h"
#include "scenes/menu_scenes.h"
#include "scenes/ui_builders.h"

namespace scenes {

namespace {
// The name is not owned, so its characters must live as long as the table. A build function is a
// plain pointer, which rules out lambdas with captures.
struct SceneEntry {
    const char* name;
    void (*build)(platform::Scene&);
};

const std::vector<SceneEntry>& sceneTable()
{
    // Built once, on the first call; its order is the order of registration and of sceneNames.
    static const std::vector<SceneEntry> table = {
        {"Splash", buildSplash},
        {"MapChoose", buildMapChoose},
        {"MapNew", buildMapNew},
        {"MapOld", buildMapOld},
        {"Garage Car", buildGarageCar},
        {"Garage Bus", buildGarageBus},
        {"Garage_Truck 1", buildGarageTruck},
        {"RenderDemo", buildRenderDemo},
        {"VehicleGallery", buildVehicleGallery},
        {levelSceneName(game::VehicleType::Car), buildCarLevel},
        {levelSceneName(game::VehicleType::Bus), buildBusLevel},
        {levelSceneName(game::VehicleType::Truck), buildTruckLevel},
    };
    return table;
}
} // namespace

void registerScenes(platform::Engine& engine)
{
    for (const SceneEntry& entry : sceneTable()) engine.scenes().registerScene(entry.name, entry.build);
    engine.scenes().setFailureScreen(buildFailureScreen);
}

std::vector<std::string> sceneNames()
{
    std::vector<std::string> names;
    for (const SceneEntry& entry : sceneTable()) names.emplace_back(entry.name);
    return names;
}

void startGame(platform::Engine& engine, const AppOptions& options,
               const std::function<void(platform::Engine&)>& extraScenes)
{
    const auto& config = engine.config();
    engine.setStore(platform::SavedStore::open(config.dataDir / "progress.db", engine.log()));
    engine.settings().load(config.contentDir / "settings.json", engine.log());
    platform::applySettings(engine);

    engine.screen().setSafeInsets(options.safeArea);
    registerScenes(engine);
    // The default argument is an empty function, and calling that would throw.
    if (extraScenes) extraScenes(engine);
    // For a player's eyes: a picture after N frames shows the scene, not the dark it fades from.
    const bool fade = !options.headless && options.screenshot.empty();
    // fade is captured by value because the engine keeps this hook after startGame has returned.
    engine.scenes().setAfterBuild([fade](platform::Scene& scene) {
        addDeviceConventions(scene);
        if (fade) ui::sceneFade(scene);
    });
    engine.scenes().loadScene(options.scene);
}

} // namespace scenes
