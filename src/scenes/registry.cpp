#include "scenes/registry.h"

#include "platform/engine.h"
#include "scenes/demo_scene.h"
#include "scenes/gallery_scene.h"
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
    sm.registerScene("VehicleGallery", buildVehicleGallery);
    sm.registerScene(levelSceneName(game::VehicleType::Car), buildCarLevel);
    sm.registerScene(levelSceneName(game::VehicleType::Bus), buildBusLevel);
    sm.registerScene(levelSceneName(game::VehicleType::Truck), buildTruckLevel);
}

} // namespace scenes
