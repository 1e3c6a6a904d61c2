#include "scenes/art/parked_vehicles.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "scenes/art/palette.h"
#include "scenes/art/shapes.h"

namespace scenes::art {

using platform::Mat4;
using platform::MaterialPtr;
using platform::MeshPtr;
using platform::Vec3;

namespace {

/// Above this height a parked body is a bus or a truck, from this length a bus (m).
constexpr float kHeavyHeight = 2.0f;
constexpr float kBusLength = 10.0f;
/// Height of a city bus's roof pods above its roof (m).
constexpr float kRoofPods = 0.2f;
/// A rigid truck this wide or wider reads as a tipper; parked ones are box trucks (m).
constexpr float kBoxTruckWidth = 2.44f;

/// One model per parked size, with what shares a colour merged into one mesh (tyres with the
/// trim; rims and head lamp lenses with the plates): a parked vehicle is six renderers, and
/// every parked vehicle of its size four instanced calls and one per paint.
struct ParkedLooks {
    VehicleModel model;
    MeshPtr dark; // trim and tyres
    MeshPtr pale; // plates, head lamp lenses, rims
};

std::string sizeKey(const char* what, Vec3 s)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "parked %s %.3f %.3f %.3f", what, static_cast<double>(s.x), static_cast<double>(s.y),
                  static_cast<double>(s.z));
    return buf;
}

std::shared_ptr<const ParkedLooks> looksFor(platform::Engine& engine, Vec3 size)
{
    return engine.assets().get<const ParkedLooks>(sizeKey("looks", size), [size] {
        auto looks = std::make_shared<ParkedLooks>();
        const VehicleSpec s = parkedVehicleSpec(size);
        looks->model = buildVehicleModel(s);
        const VehicleModel& m = looks->model;
        auto dark = std::make_shared<platform::Mesh>(*m.trim);
        auto pale = std::make_shared<platform::Mesh>(*m.plates);
        dark->name = s.name + " trim and tyres";
        pale->name = s.name + " plates, lamps and rims";
        pale->append(*m.headLamps, Mat4(1.0f));
        for (float z : {s.frontZ, s.rearZ})
            for (float side : {-1.0f, 1.0f}) {
                const float x = side * (z == s.frontZ ? s.frontX : s.rearX);
                Mat4 at = glm::translate(Mat4(1.0f), Vec3(x, s.wheelRadius, z));
                dark->append(*m.tyre, at);
                // The rim's face looks out on both sides.
                if (side < 0.0f) at = glm::rotate(at, glm::radians(180.0f), Vec3(0, 1, 0));
                pale->append(*m.rims[0], at);
            }
        dark->computeBounds();
        pale->computeBounds();
        looks->dark = dark;
        looks->pale = pale;
        return std::shared_ptr<const ParkedLooks>(looks);
    });
}

/// Materials every parked vehicle shares; the lamps are unlit lenses (nobody sits inside).
struct ParkedMaterials {
    VehicleMaterials shared = makeVehicleMaterials();
    MaterialPtr tailLens = platform::makeMaterial("parked tail lamp", palette::kTailLamp);
};

std::shared_ptr<const ParkedMaterials> materials(platform::Engine& engine)
{
    return engine.assets().get<const ParkedMaterials>("parked materials", [] { return std::make_shared<const ParkedMaterials>(); });
}

MaterialPtr paintFor(platform::Engine& engine, platform::Color paint)
{
    return engine.assets().get<platform::Material>(sizeKey("paint", {paint.r, paint.g, paint.b}),
                                                   [paint] { return platform::makeMaterial("parked paint", paint); });
}

platform::MeshRenderer& drawOn(platform::GameObject& go, MeshPtr mesh, MaterialPtr material)
{
    auto& r = go.addComponent<platform::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(material);
    return r;
}

} // namespace

VehicleSpec parkedVehicleSpec(Vec3 size)
{
    VehicleSpec s;
    s.width = size.x;
    s.height = size.y;
    s.length = size.z;
    if (size.y <= kHeavyHeight) {
        s.name = "parked car";
        s.kind = game::VehicleType::Car;
        s.style = BodyStyle::Sedan;
        s.clearance = 0.15f;
        s.wheelRadius = 0.31f;
        s.wheelWidth = 0.2f;
        s.frontZ = size.z / 2 - 0.9f;
        s.rearZ = -(size.z / 2 - 0.95f);
        s.frontX = s.rearX = size.x / 2 - 0.14f;
        return s;
    }
    s.clearance = 0.3f;
    s.wheelRadius = 0.5f;
    s.wheelWidth = 0.3f;
    if (size.z >= kBusLength) {
        s.name = "parked bus";
        s.kind = game::VehicleType::Bus;
        s.style = BodyStyle::Bus;
        s.height = size.y - kRoofPods; // the pods on the roof stay inside the box
        s.frontZ = size.z / 2 - 0.17f * size.z;
        s.rearZ = -(size.z / 2 - 0.26f * size.z);
    } else {
        s.name = "parked truck";
        s.kind = game::VehicleType::Truck;
        s.style = BodyStyle::Truck;
        s.width = std::min(size.x, kBoxTruckWidth - 0.01f);
        s.frontZ = size.z / 2 - 1.25f;
        s.rearZ = -(size.z / 2 - 1.9f);
    }
    s.frontX = s.rearX = s.width / 2 - 0.22f;
    return s;
}

void drawParkedVehicle(platform::GameObject& go, Vec3 size, platform::Color paint)
{
    platform::Engine& engine = go.scene().engine();
    const auto looks = looksFor(engine, size);
    const auto mats = materials(engine);
    const VehicleModel& m = looks->model;
    drawOn(go, m.body, paintFor(engine, paint));
    drawOn(go, m.glass, mats->shared.glass);
    drawOn(go, looks->dark, mats->shared.trim);
    // Plates, lamps and rims are too small for a shadow of their own: no shadow calls for them.
    drawOn(go, looks->pale, mats->shared.plate).castShadows = false;
    drawOn(go, m.tailLamps, mats->tailLens).castShadows = false;
    platform::GameObject& shadow = go.scene().createObject(go.name() + " Shadow", &go);
    shadow.transform().setLocalPosition({0.0f, 0.02f, 0.0f});
    drawOn(shadow, m.shadow, mats->shared.shadow).castShadows = false;
}

} // namespace scenes::art
