#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/render/mesh_renderer.h"
#include "render/offscreen_engine.h"
#include "scenes/art/parked_vehicles.h"
#include "scenes/level_data.h"
#include "scenes/registry.h"
#include "support/driving_level.h"

namespace {

using platform::Vec3;
using scenes::BodyShape;
using scenes::ParkedKind;

// A parked body reads as its kind, and the model stays on the collider's box: the body and
// glass within a few centimetres of it, mirrors and bumpers only a hand's width out.
TEST(ParkedVehicles, EachKindIsItsModelInsideItsBox)
{
    for (auto [kind, shape] : {std::pair{ParkedKind::Car, BodyShape::Sedan}, std::pair{ParkedKind::Bus, BodyShape::CityBus},
                               std::pair{ParkedKind::Truck, BodyShape::BoxTruck}}) {
        const Vec3 box = scenes::parkedSize(kind);
        const scenes::VehicleSpec parked = scenes::art::parkedVehicleSpec(box);
        EXPECT_EQ(scenes::bodyShape(parked), shape) << parked.name;
        const scenes::VehicleModel model = scenes::buildVehicleModel(parked);
        auto fits = [&](const platform::MeshPtr& mesh, float slack) {
            platform::Mesh m = *mesh;
            m.computeBounds();
            const Vec3 half = box * 0.5f + Vec3(slack);
            EXPECT_GE(m.boundsMin.x, -half.x) << mesh->name;
            EXPECT_LE(m.boundsMax.x, half.x) << mesh->name;
            EXPECT_GE(m.boundsMin.z, -half.z) << mesh->name;
            EXPECT_LE(m.boundsMax.z, half.z) << mesh->name;
            EXPECT_LE(m.boundsMax.y, box.y + slack) << mesh->name;
        };
        for (const auto& mesh : {model.body, model.glass}) fits(mesh, 0.05f);
        for (const auto& mesh : {model.trim, model.headLamps, model.tailLamps, model.plates}) fits(mesh, 0.2f);
        EXPECT_GT(parked.wheelRadius, parked.clearance) << parked.name << " stands on its wheels";
    }
}

// Equal course pieces share one mesh, so they draw in one instanced call: the lines of a row of
// equal bays, the posts of gates (each line and post was its own mesh and its own call).
TEST(CoursePieces, EqualPiecesShareTheirMesh)
{
    testing_support::CourseFiles course(game::VehicleType::Car, R"({"kind": "Car", "levels": [{
        "name": "Bays", "minutes": 3, "seconds": 0,
        "course": {"min": [-30, -30], "max": [30, 30]},
        "spawn": {"position": [0, -20], "heading": 0},
        "parkPlace": {"position": [0, 20], "size": [3, 6]},
        "bays": [{"position": [-10, 0], "heading": 0, "size": [2.6, 5]}, {"position": [10, 0], "heading": 0, "size": [2.6, 5]}],
        "obstacles": [{"type": "gate", "position": [-10, 10], "heading": 90, "length": 4},
                      {"type": "gate", "position": [10, 10], "heading": 90, "length": 4}]}]})");
    testing_support::DrivingLevel level(game::VehicleType::Car, course.path());
    level.open();
    std::map<std::string, std::set<const platform::Mesh*>> meshes; // by material
    for (auto* r : level.t.scene().findObjectsOfType<platform::MeshRenderer>())
        if (r->material) meshes[r->material->name].insert(r->mesh.get());
    EXPECT_EQ(meshes["LinePaint"].size(), 2u * 2u) << "two sizes of line per bay size (and the place's own two)";
    EXPECT_EQ(meshes["Gate"].size(), 2u) << "the post and the beam";
}

/// A course with `count` parked vehicles of every kind in four paints.
std::string crowdedCourse(int count)
{
    std::string cars;
    const char* kinds[] = {"car", "bus", "truck"};
    const char* paints[] = {"[0.8, 0.1, 0.1]", "[0.1, 0.4, 0.8]", "[0.9, 0.9, 0.9]", "[0.2, 0.6, 0.2]"};
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) {
            if (!cars.empty()) cars += ",";
            cars += R"({"position": [)" + std::to_string(-40 + 15 * k) + ", " + std::to_string(20 + 13 * i) +
                    R"(], "heading": 0, "color": )" + paints[(i + k) % 4] + R"(, "vehicle": ")" + kinds[k] + R"("})";
        }
    }
    return R"({"kind": "Car", "levels": [{"name": "Crowded", "minutes": 3, "seconds": 0,
        "course": {"min": [-60, -30], "max": [60, 300]},
        "spawn": {"position": [20, 0], "heading": 0},
        "parkPlace": {"position": [20, 20], "size": [3, 6]},
        "parkedCars": [)" + cars + "]}]}";
}

/// Draw calls of a frame of the crowded course after its opening sweep.
int crowdedFrameCalls(int count)
{
    testing_support::CourseFiles course(game::VehicleType::Car, crowdedCourse(count));
    platform::EngineConfig config;
    config.logEcho = false;
    config.contentDir = course.path();
    render_test::OffscreenEngine e(config);
    if (!e.open(320, 180)) return -1;
    scenes::registerScenes(e.engine());
    e->store().setInt("Loaded", 3);
    e->scenes().loadScene("CarLevel");
    e.step(200);
    return e.window->stats().drawCalls;
}

// Parked vehicles share their meshes and materials: sixty of them cost the same instanced calls
// as twelve in the same paints (a few per kind and paint), not a dozen per vehicle. A few calls
// of slack: the mini map's and the shadow's views hold a different mix of kinds and paints.
TEST(ParkedVehicles, SixtyCostNoMoreDrawCallsThanTwelve)
{
    const int twelve = crowdedFrameCalls(4);
    if (twelve < 0) GTEST_SKIP() << "no OpenGL context";
    const int sixty = crowdedFrameCalls(20);
    EXPECT_LE(sixty, twelve + 6);
    EXPECT_LT(sixty, 150);
}

} // namespace
