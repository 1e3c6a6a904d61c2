#include "scenes/gallery_scene.h"

#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/art/textures.h"
#include "scenes/menu_scenes.h"
#include "scenes/vehicle_model.h"

namespace scenes {

void buildVehicleGallery(platform::Scene& scene)
{
    using platform::Vec3;
    dayLook(scene);
    sun(scene, {50.0f, -150.0f, 0.0f}, 1.1f);
    platform::Engine& engine = scene.engine();
    auto asphalt = platform::makeMaterial("Asphalt", platform::Color::white());
    asphalt->mainTexture = art::ground(engine, art::GroundKind::Asphalt);
    solid(scene, "Ground", platform::makePlane({200, 200}, {50, 50}), asphalt, {0, 0, 0});
    const VehicleMaterials materials = makeVehicleMaterials();
    // Cars and the shuttle in front, the long ones behind; each row left to right.
    constexpr float kGap = 1.5f, kRowDepth = 7.0f;
    float x[2] = {0.0f, 0.0f};
    for (game::VehicleType kind : {game::VehicleType::Car, game::VehicleType::Bus, game::VehicleType::Truck}) {
        const VehicleCatalog catalog = loadVehicles(engine.config().contentDir, kind);
        for (std::size_t n = 0; n < catalog.vehicles.size(); ++n) {
            const VehicleSpec& entry = catalog.vehicles[n];
            const int row = entry.length < 8.0f ? 0 : 1;
            const VehicleModel model = buildVehicleModel(entry);
            // Each in its own first paint.
            const platform::Color paint = entry.palette[0];
            auto& go = buildVehicleLooks(scene, entry.name, entry, model, materials, paint);
            go.transform().setPosition({x[row] + entry.length / 2, 0.0f, row * kRowDepth});
            go.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
            x[row] += entry.length + kGap;
        }
    }
    const float width = std::max(x[0], x[1]);
    mainCamera(scene, {width / 2, 6.0f, -width * 0.5f}, {width / 2, 1.5f, kRowDepth / 2});
}

} // namespace scenes
