#include "scenes/registry.h"

#include "platform/engine.h"
#include "scenes/app_options.h"
#include "scenes/autopilot.h"
#include "scenes/demo_scene.h"
#include "scenes/garage_scenes.h"
#include "scenes/map_old_scene.h"
#include "scenes/level_scene.h"
#include "scenes/menu_scenes.h"

namespace scenes {

void registerScenes(platform::Engine& engine)
{
    auto& sm = engine.scenes();
    sm.registerScene("Splash", buildSplash);
    sm.registerScene("MapChoose", buildMapChoose);
    sm.registerScene("MapNew", buildMapNew);
    sm.registerScene("MapOld", buildMapOld);
    sm.registerScene("Garage Car", buildGarageCar);
    sm.registerScene("Garage Bus", buildGarageBus);
    sm.registerScene("Garage_Truck 1", buildGarageTruck);
    sm.registerScene("RenderDemo", buildRenderDemo);
    sm.registerScene(levelSceneName(game::VehicleType::Car), buildCarLevel);
    sm.registerScene(levelSceneName(game::VehicleType::Bus), buildBusLevel);
    sm.registerScene(levelSceneName(game::VehicleType::Truck), buildTruckLevel);
}

bool startGame(platform::Engine& engine, const AppOptions& options, std::string& error)
{
    const auto& config = engine.config();
    engine.setStore(platform::SavedStore::open(config.dataDir / "progress.db", engine.log()));
    engine.settings().load(config.contentDir / "settings.json", engine.log());
    platform::applySettings(engine);

    registerScenes(engine);
    if (options.autopilot) registerPilotedLevels(engine);
    if (!engine.scenes().isRegistered(options.scene)) {
        error = "unknown scene '" + options.scene + "'";
        return false;
    }
    engine.scenes().loadScene(options.scene);
    return true;
}

} // namespace scenes
