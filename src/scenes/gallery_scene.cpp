/*
 * Lays out the catalogues of cars, trucks and buses in three parallel rows on an asphalt plane in
 * daylight, before one fixed camera. Each row is measured first and filled second, and the models
 * share one set of vehicle materials.
 */
#include "scenes/gallery_scene.h"

#include <utility>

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
    // A row a kind, each centred: cars in front, trucks behind them, the tall buses at the back.
    constexpr float kGap = 1.5f;
    const std::pair<game::VehicleType, float> rows[] = {{game::VehicleType::Car, 0.0f}, {game::VehicleType::Truck, 6.5f}, {game::VehicleType::Bus, 13.0f}};
    for (const auto& [kind, z] : rows) {
        const VehicleCatalog catalog = loadVehicles(engine.config().contentDir, kind);
        // Starting at minus one gap leaves the sum with the gaps between neighbours only. Lengths
        // of 4 and 5 give -1.5 + 5.5 + 6.5 = 10.5, so x starts at -5.25 and the centres land at
        // -3.25 and 2.75.
        float width = -kGap;
        for (const VehicleSpec& entry : catalog.vehicles) width += entry.length + kGap;
        float x = -width / 2;
        for (const VehicleSpec& entry : catalog.vehicles) {
            const VehicleModel model = buildVehicleModel(entry);
            // Each in its own first paint.
            auto& go = buildVehicleLooks(scene, entry.name, entry, model, materials, entry.palette[0]);
            go.transform().setPosition({x + entry.length / 2, 0.0f, z});
            // The quarter turn lays a model's length, its own z axis, along the row's x.
            go.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
            x += entry.length + kGap;
        }
    }
    mainCamera(scene, {0.0f, 7.0f, -14.5f}, {0.0f, 0.6f, 7.0f});
}

} // namespace scenes
