#include "scenes/vehicle_model.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

namespace scenes {

using platform::Mat4;
using platform::Mesh;
using platform::Vec3;

namespace {

std::shared_ptr<Mesh> newMesh(std::string name)
{
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    return m;
}

Mat4 at(Vec3 p) { return glm::translate(Mat4(1.0f), p); }
Mat4 turned(Vec3 p, float degrees, Vec3 axis) { return glm::rotate(at(p), glm::radians(degrees), axis); }

void addBox(Mesh& m, Vec3 center, Vec3 size) { m.append(*platform::makeBox(size), at(center)); }

/// A pair of lamps mirrored about the centre line.
platform::MeshPtr lampPair(const std::string& name, Vec3 right, Vec3 size)
{
    auto m = newMesh(name);
    addBox(*m, right, size);
    addBox(*m, {-right.x, right.y, right.z}, size);
    return m;
}

void buildCar(const VehicleSpec& s, VehicleModel& out, Mesh& body, Mesh& glass)
{
    float belt = 0.5f, cabinShare = 0.46f, cabinShift = -0.05f;
    switch (s.style) {
    case BodyStyle::Hatchback: belt = 0.48f; cabinShare = 0.58f; cabinShift = -0.12f; break;
    case BodyStyle::Sports: belt = 0.55f; cabinShare = 0.40f; cabinShift = -0.08f; break;
    case BodyStyle::Suv: belt = 0.5f; cabinShare = 0.66f; cabinShift = -0.1f; break;
    default: break;
    }
    const float yb = s.clearance + belt * (s.height - s.clearance);
    const BodyBox lower{{0.0f, (s.clearance + yb) / 2, 0.0f}, {s.width, yb - s.clearance, s.length - 0.2f}};
    const float cabinLength = cabinShare * s.length;
    const float cabinZ = cabinShift * s.length;
    const BodyBox cabin{{0.0f, (yb + s.height) / 2, cabinZ}, {s.width * 0.88f, s.height - yb, cabinLength}};
    out.hull = {lower, cabin};

    body.append(*platform::makeRoundedBox(lower.size, 0.06f), at(lower.center));
    addBox(body, {0.0f, s.height - 0.04f, cabinZ}, {cabin.size.x, 0.08f, cabinLength});
    addBox(glass, {0.0f, (yb + s.height - 0.08f) / 2, cabinZ}, {cabin.size.x * 0.98f, s.height - 0.08f - yb, cabinLength * 0.98f});

    const float cabinFront = cabinZ + cabinLength / 2;
    out.headLampCenter = {s.width * 0.33f, yb - 0.1f, s.length / 2 - 0.1f};
    out.tailLampCenter = {s.width * 0.35f, yb - 0.08f, -s.length / 2 + 0.1f};
    out.driverEye = {-s.width * 0.22f, yb + 0.6f * (s.height - yb), cabinFront - 0.45f};
    out.steeringWheelCenter = {-s.width * 0.22f, yb + 0.12f, cabinFront - 0.2f};
}

void buildBus(const VehicleSpec& s, VehicleModel& out, Mesh& body, Mesh& glass)
{
    const float h = s.height - s.clearance;
    const BodyBox hull{{0.0f, s.clearance + h / 2, 0.0f}, {s.width, h, s.length - 0.2f}};
    out.hull = {hull};
    body.append(*platform::makeRoundedBox(hull.size, 0.12f), at(hull.center));
    addBox(glass, {0.0f, s.clearance + 0.64f * h, 0.0f}, {s.width * 1.01f, 0.4f * h, (s.length - 0.2f) * 0.96f});
    addBox(glass, {0.0f, s.clearance + 0.58f * h, s.length / 2 - 0.095f}, {s.width * 0.9f, 0.5f * h, 0.02f});

    const float yl = s.clearance + 0.18f * h;
    out.headLampCenter = {s.width * 0.36f, yl, s.length / 2 - 0.1f};
    out.tailLampCenter = {s.width * 0.38f, yl, -s.length / 2 + 0.1f};
    out.driverEye = {-s.width * 0.3f, s.clearance + 0.68f * h, s.length / 2 - 0.8f};
    out.steeringWheelCenter = {-s.width * 0.3f, s.clearance + 0.45f * h, s.length / 2 - 0.55f};
}

void buildTruck(const VehicleSpec& s, VehicleModel& out, Mesh& body, Mesh& glass, Mesh& trim)
{
    const float cabLength = std::min(2.2f, 0.3f * s.length);
    const float cabTop = s.style == BodyStyle::Tractor ? s.height : 0.85f * s.height;
    const float ch = cabTop - s.clearance;
    const BodyBox cab{{0.0f, s.clearance + ch / 2, s.length / 2 - cabLength / 2 - 0.1f}, {s.width, ch, cabLength}};
    const float restLength = s.length - cabLength - 0.35f;
    const float restZ = -s.length / 2 + 0.1f + restLength / 2;
    BodyBox rest;
    if (s.style == BodyStyle::Tractor) {
        // Flat deck with the coupling plate, low enough to pass under a trailer's nose.
        rest = {{0.0f, s.clearance + 0.45f, restZ}, {s.width * 0.8f, 0.5f, restLength}};
        addBox(trim, {0.0f, s.clearance + 0.73f, restZ - 0.2f}, {1.0f, 0.06f, 1.0f});
    } else {
        const float floor = s.clearance + 0.55f;
        rest = {{0.0f, (floor + s.height) / 2, restZ}, {s.width, s.height - floor, restLength}};
        addBox(trim, {0.0f, s.clearance + 0.3f, restZ}, {s.width * 0.7f, 0.35f, restLength});
    }
    out.hull = {cab, rest};
    body.append(*platform::makeRoundedBox(cab.size, 0.1f), at(cab.center));
    if (s.style == BodyStyle::Tractor) {
        addBox(trim, rest.center, rest.size);
    } else {
        body.append(*platform::makeRoundedBox(rest.size, 0.05f), at(rest.center));
    }
    addBox(glass, {0.0f, s.clearance + 0.72f * ch, cab.center.z + cabLength * 0.2f},
           {s.width * 1.01f, 0.32f * ch, cabLength * 0.62f});

    const float yl = s.clearance + 0.25f * ch;
    out.headLampCenter = {s.width * 0.36f, yl, s.length / 2 - 0.1f};
    out.tailLampCenter = {s.width * 0.4f, s.clearance + 0.45f, -s.length / 2 + 0.1f};
    out.driverEye = {-s.width * 0.28f, s.clearance + 0.76f * ch, s.length / 2 - 0.75f};
    out.steeringWheelCenter = {-s.width * 0.28f, s.clearance + 0.55f * ch, s.length / 2 - 0.5f};
}

platform::MeshPtr rimMesh(int design, float r, float width)
{
    auto m = newMesh("rim" + std::to_string(design));
    const float w = width * 1.04f;
    auto spokes = [&](int count, float thickness) {
        for (int i = 0; i < count; ++i)
            m->append(*platform::makeBox({w * 1.04f, thickness, 1.3f * r}),
                      turned(Vec3(0.0f), 180.0f * static_cast<float>(i) / static_cast<float>(count), {1, 0, 0}));
    };
    switch (design) {
    case 0: // two crossed bars on a hub
        m->append(*platform::makeCylinder(0.3f * r, w, 10), Mat4(1.0f));
        spokes(2, 0.14f * r);
        break;
    case 1: // many thin spokes
        m->append(*platform::makeCylinder(0.22f * r, w, 10), Mat4(1.0f));
        spokes(5, 0.08f * r);
        break;
    case 2: // closed disc with a cap
        m->append(*platform::makeCylinder(0.66f * r, w * 0.96f, 14), Mat4(1.0f));
        m->append(*platform::makeCylinder(0.2f * r, w * 1.06f, 8), Mat4(1.0f));
        break;
    default: // three heavy spokes
        m->append(*platform::makeCylinder(0.28f * r, w, 10), Mat4(1.0f));
        spokes(3, 0.2f * r);
        break;
    }
    return m;
}

platform::MaterialPtr lit(std::string name, platform::Color color, platform::Color emission = platform::Color::black())
{
    auto m = platform::makeMaterial(std::move(name), color);
    m->emission = emission;
    return m;
}

} // namespace

VehicleModel buildVehicleModel(const VehicleSpec& s)
{
    VehicleModel out;
    auto body = newMesh(s.name + " body");
    auto glass = newMesh(s.name + " glass");
    auto trim = newMesh(s.name + " trim");
    switch (s.style) {
    case BodyStyle::Bus: buildBus(s, out, *body, *glass); break;
    case BodyStyle::Truck:
    case BodyStyle::Tractor: buildTruck(s, out, *body, *glass, *trim); break;
    default: buildCar(s, out, *body, *glass); break;
    }
    const float bumperY = s.clearance + 0.12f;
    addBox(*trim, {0.0f, bumperY, s.length / 2 - 0.09f}, {s.width * 0.96f, 0.24f, 0.18f});
    addBox(*trim, {0.0f, bumperY, -s.length / 2 + 0.09f}, {s.width * 0.96f, 0.24f, 0.18f});
    out.body = body;
    out.glass = glass;
    out.trim = trim;
    out.headLamps = lampPair(s.name + " head lamps", out.headLampCenter, {s.width * 0.18f, 0.12f, 0.05f});
    out.tailLamps = lampPair(s.name + " tail lamps", out.tailLampCenter, {s.width * 0.16f, 0.12f, 0.05f});
    out.roof = s.height;

    out.tyre = platform::makeCylinder(s.wheelRadius, s.wheelWidth, 16);
    for (int i = 0; i < 4; ++i) out.rims[static_cast<std::size_t>(i)] = rimMesh(i, s.wheelRadius, s.wheelWidth);

    auto arrow = newMesh("guidance arrow");
    arrow->append(*platform::makeCone(0.35f, 0.7f, 8), turned(Vec3(0.0f), 90.0f, {1, 0, 0}));
    addBox(*arrow, {0.0f, 0.0f, -0.3f}, {0.18f, 0.1f, 0.6f});
    out.arrow = arrow;

    auto wheel = newMesh("steering wheel");
    wheel->append(*platform::makeCylinder(0.19f, 0.035f, 14), turned(Vec3(0.0f), 90.0f, {0, 1, 0}));
    out.steeringWheel = wheel;
    return out;
}

VehicleMaterials makeVehicleMaterials()
{
    VehicleMaterials m;
    m.glass = lit("glass", {0.12f, 0.18f, 0.26f, 0.8f});
    m.glass->transparent = true;
    m.trim = lit("trim", {0.12f, 0.12f, 0.13f, 1.0f});
    m.headLamp = lit("head lamp", {1.0f, 0.98f, 0.9f, 1.0f}, {0.9f, 0.88f, 0.75f, 1.0f});
    m.tyre = lit("tyre", {0.08f, 0.08f, 0.08f, 1.0f});
    m.rims = {lit("rim silver", {0.75f, 0.76f, 0.78f, 1.0f}), lit("rim graphite", {0.25f, 0.26f, 0.28f, 1.0f}),
              lit("rim gold", {0.85f, 0.68f, 0.25f, 1.0f}), lit("rim white", {0.95f, 0.95f, 0.95f, 1.0f})};
    m.arrow = lit("guidance arrow", {0.1f, 0.9f, 0.2f, 1.0f}, {0.05f, 0.5f, 0.1f, 1.0f});
    m.arrow->unlit = true;
    m.skid = lit("skid mark", {0.05f, 0.05f, 0.05f, 0.75f});
    m.skid->transparent = true;
    m.smoke = lit("tyre smoke", {0.8f, 0.8f, 0.8f, 0.35f});
    m.smoke->transparent = true;
    return m;
}

} // namespace scenes
