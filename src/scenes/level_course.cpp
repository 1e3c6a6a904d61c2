#include "scenes/level_course.h"

#include <cmath>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "progress/collision_item.h"
#include "progress/collision_item_car.h"
#include "progress/level_failedcollider.h"
#include "progress/parking_manager.h"
#include "progress/trigger_front_back.h"
#include "scenes/knockable_cone.h"

namespace scenes {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Sizes of the course pieces, metres.
constexpr float kConeRadius = 0.25f, kConeHeight = 0.7f;
constexpr float kPillarSide = 0.6f, kPillarHeight = 3.0f;
constexpr float kBarrierThickness = 0.4f, kBarrierHeight = 1.0f;
constexpr float kWallThickness = 0.3f, kWallHeight = 2.5f;
constexpr float kKerbWidth = 0.3f, kKerbHeight = 0.12f;
constexpr Vec3 kParkedCarSize{1.8f, 1.45f, 4.4f};
constexpr float kPlaceTriggerHeight = 2.5f;
constexpr float kOutOfTerrainDepth = 4.0f, kOutOfTerrainHeight = 8.0f;
/// Grass shown beyond the out-of-terrain volume, so the course never ends at the sky.
constexpr float kGroundMargin = 40.0f;

Vec3 ground(Vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }
platform::Quat heading(float degrees) { return platform::quatFromEuler({0.0f, degrees, 0.0f}); }

GameObject& place(platform::Scene& scene, const std::string& name, GameObject& parent, Vec3 position, float degrees = 0.0f)
{
    GameObject& go = scene.createObject(name, &parent);
    go.transform().setLocalPosition(position);
    go.transform().setLocalRotation(heading(degrees));
    return go;
}

platform::MeshRenderer& draw(GameObject& go, platform::MeshPtr mesh, platform::MaterialPtr material, Vec3 offset = Vec3(0.0f))
{
    GameObject* holder = &go;
    if (offset != Vec3(0.0f)) {
        holder = &go.scene().createObject(go.name() + " Mesh", &go);
        holder->transform().setLocalPosition(offset);
    }
    auto& r = holder->addComponent<platform::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(material);
    return r;
}

void addObstacle(platform::Scene& scene, GameObject& parent, const ObstacleData& o, int index, const CourseLook& m)
{
    const std::string name = [&] {
        switch (o.kind) {
        case ObstacleKind::Cone: return "Cone ";
        case ObstacleKind::Barrier: return "Barrier ";
        case ObstacleKind::Wall: return "Wall ";
        case ObstacleKind::Pillar: return "Pillar ";
        }
        return "Obstacle ";
    }() + std::to_string(index);
    GameObject& go = place(scene, name, parent, ground(o.pose.position), o.pose.heading);
    Vec3 size{0.0f};
    switch (o.kind) {
    case ObstacleKind::Cone:
        size = {2 * kConeRadius, kConeHeight, 2 * kConeRadius};
        draw(go, platform::makeCone(kConeRadius, kConeHeight), m.cone);
        break;
    case ObstacleKind::Pillar:
        size = {kPillarSide, kPillarHeight, kPillarSide};
        draw(go, platform::makeBox(size), m.concrete, {0, size.y / 2, 0});
        break;
    case ObstacleKind::Barrier:
        size = {kBarrierThickness, kBarrierHeight, o.length};
        draw(go, platform::makeBox(size), m.barrier, {0, size.y / 2, 0});
        break;
    case ObstacleKind::Wall:
        size = {kWallThickness, kWallHeight, o.length};
        draw(go, platform::makeBox(size), m.concrete, {0, size.y / 2, 0});
        break;
    }
    // Only cones move; barriers, walls and pillars stay solid.
    if (o.kind == ObstacleKind::Cone) makeKnockableCone(scene, go, kConeRadius, kConeHeight);
    else go.addComponent<platform::BoxCollider>(size, Vec3(0, size.y / 2, 0));
    go.addComponent<game::CollisionItem>();
}

void addParkedCar(platform::Scene& scene, GameObject& parent, const ParkedCarData& c, int index, const CourseLook& m)
{
    GameObject& go = place(scene, "Parked Car " + std::to_string(index), parent, ground(c.pose.position), c.pose.heading);
    const Vec3 s = kParkedCarSize;
    auto paint = platform::makeMaterial("Parked Paint", c.color);
    draw(go, platform::makeRoundedBox({s.x, s.y * 0.55f, s.z}, 0.12f), paint, {0, 0.25f + s.y * 0.275f, 0});
    draw(go, platform::makeRoundedBox({s.x * 0.86f, s.y * 0.4f, s.z * 0.5f}, 0.1f), m.glass, {0, 0.25f + s.y * 0.75f, -0.2f});
    for (float x : {-0.78f, 0.78f})
        for (float z : {-1.35f, 1.35f}) draw(go, platform::makeCylinder(0.32f, 0.22f), m.tyre, {x, 0.32f, z});
    go.addComponent<platform::BoxCollider>(Vec3(s.x, s.y - 0.2f, s.z), Vec3(0, 0.2f + (s.y - 0.2f) / 2, 0));

    auto& alarm = go.addComponent<platform::AudioSource>();
    alarm.clip = m.carAlarm;
    alarm.playOnAwake = false;
    alarm.spatialBlend = 1.0f;
    auto& item = go.addComponent<game::CollisionItemCar>();
    for (float side : {-1.0f, 1.0f}) {
        for (float end : {-1.0f, 1.0f}) {
            GameObject& lamp = place(scene, "AlarmLight", go, {side * 0.75f, 0.75f, end * (s.z / 2 - 0.05f)});
            auto& light = lamp.addComponent<platform::Light>();
            light.color = {1.0f, 0.6f, 0.1f, 1.0f};
            light.intensity = 1.5f;
            light.range = 5.0f;
            light.setEnabled(false);
            item.AlarmLights.emplace_back(light);
        }
    }
}

void addKerb(platform::Scene& scene, GameObject& parent, const KerbData& k, int index, const CourseLook& m)
{
    const Vec2 d = k.to - k.from;
    const float length = glm::length(d);
    const float degrees = std::atan2(d.x, d.y) * platform::kRadToDeg;
    GameObject& go = place(scene, "Kerb " + std::to_string(index), parent, ground((k.from + k.to) * 0.5f), degrees);
    const Vec3 size{kKerbWidth, kKerbHeight, length};
    draw(go, platform::makeBox(size), m.kerb, {0, kKerbHeight / 2, 0});
    go.addComponent<platform::BoxCollider>(size, Vec3(0, kKerbHeight / 2, 0));
}

void addOutOfTerrain(platform::Scene& scene, GameObject& parent, const LevelData& level, const LevelUi& ui,
                     const platform::Ref<platform::AudioSource>& alarm, const CourseLook& m)
{
    GameObject& root = scene.createObject("OutOfTerrain", &parent);
    const Vec2 lo = level.courseMin, hi = level.courseMax;
    const Vec2 size = hi - lo;
    const float d = kOutOfTerrainDepth;
    struct Side {
        Vec2 centre, extent;
    };
    const Side sides[] = {
        {{(lo.x + hi.x) / 2, lo.y - d / 2}, {size.x + 2 * d, d}},
        {{(lo.x + hi.x) / 2, hi.y + d / 2}, {size.x + 2 * d, d}},
        {{lo.x - d / 2, (lo.y + hi.y) / 2}, {d, size.y}},
        {{hi.x + d / 2, (lo.y + hi.y) / 2}, {d, size.y}},
    };
    int i = 0;
    for (const Side& s : sides) {
        GameObject& go = place(scene, "Edge " + std::to_string(i++), root, ground(s.centre));
        auto& box = go.addComponent<platform::BoxCollider>(Vec3(s.extent.x, kOutOfTerrainHeight, s.extent.y),
                                                           Vec3(0, kOutOfTerrainHeight / 2 - 1.0f, 0));
        box.setIsTrigger(true);
        auto& fail = go.addComponent<game::LevelFailedcollider>();
        fail.Outofterrain = ui.outOfTerrain;
        fail.TimerCountMen = ui.timerCountMen;
        fail.pause = ui.pause->gameObject();
        fail.AlarmSound = alarm;
        fail.clipLost = m.lost;
    }
}

} // namespace

GameObject& buildCourse(platform::Scene& scene, const LevelData& level, int number, game::VehicleType kind, const LevelUi& ui,
                        const CourseLook& m)
{
    GameObject& root = scene.createObject("Level " + std::to_string(number));

    // Ground: an endless plane; asphalt on the course, grass beyond it.
    GameObject& groundObject = scene.createObject("Ground", &root);
    groundObject.setTag("Road");
    groundObject.addComponent<platform::TerrainCollider>();
    const Vec2 centre = (level.courseMin + level.courseMax) * 0.5f;
    const Vec2 size = level.courseMax - level.courseMin;
    draw(place(scene, "Asphalt", groundObject, ground(centre, 0.01f)), platform::makePlane(size, size / 4.0f), m.asphalt);
    draw(place(scene, "Grass", groundObject, ground(centre)), platform::makePlane(size + Vec2(2 * kGroundMargin)), m.grass);

    // The level controller, with this level's clock.
    GameObject& managerObject = scene.createObject("Manager", &root);
    managerObject.setTag("Manager");
    auto& alarm = managerObject.addComponent<platform::AudioSource>();
    alarm.clip = m.collision;
    alarm.playOnAwake = false;
    auto& manager = managerObject.addComponent<game::ParkingManager>();
    manager.FinishMenu = ui.finishMenu;
    manager.TimerCountMen = ui.timerCountMen;
    manager.Controller = ui.controller;
    manager.FailedMenu = ui.failedMenu;
    manager.CountDownText = ui.countDownText;
    manager.CollistionCountText = ui.collisionCountText;
    manager.FinishScoreText = ui.finishScoreText;
    manager.AlarmSound = alarm;
    manager.star1 = ui.star1;
    manager.star2 = ui.star2;
    manager.star3 = ui.star3;
    manager.clipSucces = m.success;
    manager.clipLost = m.lost;
    manager.timeLimit = level.timeLimit;
    manager.TimeDownMenu = ui.timeDownMenu;
    manager.bestTime = ui.bestTime;
    manager.currentTime = ui.currentTime;
    manager.vType = kind;
    manager._text = ui.clockText;
    manager.minutes = level.minutes;
    manager.seconds = level.seconds;

    // The parking place: a marker the controller tints, and its two halves.
    const ParkPlaceData& p = level.parkPlace;
    GameObject& placeObject = place(scene, "ParkPlace", root, ground(p.pose.position), p.pose.heading);
    placeObject.setTag("ParkPlace");
    GameObject& marker = place(scene, "Marker", placeObject, {0, 0.02f, 0});
    manager.ParkRenderer = draw(marker, platform::makePlane(p.size), m.place);
    for (auto [name, type, sign] : {std::tuple{"FrontHalf", game::TriggerType::Front, 1.0f},
                                    std::tuple{"BackHalf", game::TriggerType::Back, -1.0f}}) {
        GameObject& half = place(scene, name, placeObject, {0, 0, sign * p.size.y / 4});
        half.addComponent<platform::BoxCollider>(Vec3(p.size.x, kPlaceTriggerHeight, p.size.y / 2),
                                                 Vec3(0, kPlaceTriggerHeight / 2, 0))
            .setIsTrigger(true);
        auto& trigger = half.addComponent<game::TriggerFrontBack>();
        trigger.manager = manager;
        trigger.triggerType = type;
    }

    GameObject& obstacles = scene.createObject("Obstacles", &root);
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) addObstacle(scene, obstacles, level.obstacles[i], static_cast<int>(i), m);
    GameObject& cars = scene.createObject("ParkedCars", &root);
    for (std::size_t i = 0; i < level.parkedCars.size(); ++i)
        addParkedCar(scene, cars, level.parkedCars[i], static_cast<int>(i), m);
    GameObject& kerbs = scene.createObject("Kerbs", &root);
    for (std::size_t i = 0; i < level.kerbs.size(); ++i) addKerb(scene, kerbs, level.kerbs[i], static_cast<int>(i), m);
    addOutOfTerrain(scene, root, level, ui, alarm, m);

    place(scene, "SpawnPoint", root, ground(level.spawn.position), level.spawn.heading);
    root.setActive(false);
    return root;
}

} // namespace scenes
