/*
 * Turns one level's data into a tree of scene objects under a single root, which is handed back
 * inactive. The level controller is made before the parking place, the decks and the outer edges,
 * because each of these is wired to it as it is built. Heights come from the level data and not
 * from objects already in the scene, so a piece can stand on a deck or ramp whichever is built
 * first. Obstacles and parked or moving vehicles carry a component that registers a touch; ground,
 * decks, ramp slabs and kerbs only hold or stop wheels. Driving off a deck or out of the course is
 * caught by trigger volumes that share one setup.
 */
#include "scenes/level_course.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "progress/collision_item.h"
#include "progress/collision_item_car.h"
#include "progress/hold_gauge.h"
#include "progress/level_failedcollider.h"
#include "progress/parking_fit.h"
#include "progress/parking_manager.h"
#include "progress/trigger_front_back.h"
#include "scenes/art/textures.h"
#include "scenes/knockable_cone.h"
#include "scenes/traffic_vehicle.h"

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
/// Gate posts stand outside the opening; the beam clears the tallest vehicle (a bus, 3.2 m).
constexpr float kGatePost = 0.4f, kGateHeight = 4.2f, kGateBeam = 0.3f;
/// A loading dock: as high as a trailer's floor, deep enough to read as a building.
constexpr float kDockHeight = 1.2f, kDockDepth = 3.0f;
/// Ramp slabs are this thick, and their side walls this high: a car park ramp's upstand.
constexpr float kRampThickness = 0.4f, kRampWallHeight = 0.9f, kRampWallThickness = 0.25f;
/// The fall volume round a deck's open edges: outside the edge, from just above the ground to
/// below the deck's top, so a vehicle on the deck never touches it and one going over does.
constexpr float kFallDepth = 1.5f, kFallBottom = 0.3f, kFallBelowTop = 0.35f;
/// The painted lines of a place or bay; the middle of the line is the edge of the place.
constexpr float kLineWidth = 0.12f;
// Height of the two trigger boxes that cover the front and back of the parking place, measured up
// from its surface.
constexpr float kPlaceTriggerHeight = 2.5f;
constexpr float kGaugeWidth = 0.35f;
// The depth is measured outward from the course's bounds. It must stay below kGroundMargin, or a
// vehicle would run out of grass before it had crossed the volume.
constexpr float kOutOfTerrainDepth = 4.0f, kOutOfTerrainHeight = 8.0f;
/// Grass shown beyond the out-of-terrain volume, so the course never ends at the sky.
constexpr float kGroundMargin = 40.0f;

// Plans are flat, so a plan's second coordinate becomes world z and the height goes in between:
// (3, 5) at height 1 becomes (3, 1, 5).
Vec3 ground(Vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }
platform::Quat heading(float degrees) { return platform::quatFromEuler({0.0f, degrees, 0.0f}); }
// Unit vector of a heading in plan coordinates. Zero degrees points along +z and 90 along +x, so 0
// gives (0, 1) and 90 gives (1, 0); addKerb's atan2(x, y) is the inverse.
Vec2 along(float degrees)
{
    const float h = degrees * platform::kDegToRad;
    return {std::sin(h), std::cos(h)};
}

// Position and heading are local to the parent. A piece given in course coordinates therefore
// needs a parent that was never moved or turned, while parts of a piece follow the piece.
GameObject& place(platform::Scene& scene, const std::string& name, GameObject& parent, Vec3 position, float degrees = 0.0f)
{
    GameObject& go = scene.createObject(name, &parent);
    go.transform().setLocalPosition(position);
    go.transform().setLocalRotation(heading(degrees));
    return go;
}

/// What every course piece builder gets: where to put the piece and how it looks.
struct Builder {
    // References only: the scene, level and look must outlive the builder, which lives for one
    // buildCourse call.
    platform::Scene& scene;
    const LevelData& level;
    const CourseLook& look;

    // Sets a piece at the surface height of its position, so the same plan data works on the
    // ground and on a deck. Only the heading is applied: a piece set on a slope stays upright.
    GameObject& at(const std::string& name, GameObject& parent, const GroundPose& pose) const
    {
        return place(scene, name, parent, ground(pose.position, level.surfaceHeight(pose.position)), pose.heading);
    }
};

/// A solid piece that counts a collision when the vehicle touches it.
void solid(GameObject& go, Vec3 size, Vec3 centre)
{
    // The centre is relative to the object's origin. Pieces that stand on their origin pass half
    // their height; the gate beam, whose origin is its own middle, passes zero.
    go.addComponent<platform::BoxCollider>(size, centre);
    go.addComponent<game::CollisionItem>();
}

void addCone(const Builder& b, GameObject& parent, const ObstacleData& o, const std::string& name)
{
    GameObject& go = b.at(name, parent, o.pose);
    art::cone(go, kConeRadius, kConeHeight, b.look);
    // Only cones move; the other pieces stay solid.
    makeKnockableCone(b.scene, go, kConeRadius, kConeHeight);
    // Added directly and not through solid(), which would also put a box collider on the cone.
    go.addComponent<game::CollisionItem>();
}

void addPillar(const Builder& b, GameObject& parent, const ObstacleData& o, const std::string& name)
{
    GameObject& go = b.at(name, parent, o.pose);
    const Vec3 size{kPillarSide, kPillarHeight, kPillarSide};
    art::pillar(go, size, b.look);
    solid(go, size, {0, size.y / 2, 0});
}

void addBarrier(const Builder& b, GameObject& parent, const ObstacleData& o, const std::string& name)
{
    GameObject& go = b.at(name, parent, o.pose);
    // The length of a barrier, as of a wall, runs along its heading (local z). Gates and docks use
    // the same field across the heading (local x), so changing a kind in the level data also turns
    // the piece by 90 degrees.
    const Vec3 size{kBarrierThickness, kBarrierHeight, o.length};
    art::barrier(go, size, b.look);
    solid(go, size, {0, size.y / 2, 0});
}

void addWall(const Builder& b, GameObject& parent, const ObstacleData& o, const std::string& name)
{
    GameObject& go = b.at(name, parent, o.pose);
    const Vec3 size{kWallThickness, kWallHeight, o.length};
    art::wall(go, size, b.look);
    solid(go, size, {0, size.y / 2, 0});
}

/// Two posts either side of an opening of `length` across the heading, and a beam over it.
void addGate(const Builder& b, GameObject& parent, const ObstacleData& o, const std::string& name)
{
    GameObject& go = b.at(name, parent, o.pose);
    const Vec3 post{kGatePost, kGateHeight, kGatePost};
    for (float side : {-1.0f, 1.0f}) {
        // Each post's centre is half a post beyond the opening, which keeps the full length clear.
        // For a 4 m opening the centres are at ±2.2 m and the inner faces at ±2 m.
        GameObject& p = place(b.scene, name + (side < 0 ? " Left" : " Right"), go, {side * (o.length + kGatePost) / 2, 0, 0});
        art::gatePost(p, post, b.look);
        solid(p, post, {0, post.y / 2, 0});
    }
    // Long enough to reach the outer faces of both posts: a 4 m opening gives a beam of 4.8 m,
    // from -2.4 to 2.4.
    const Vec3 beam{o.length + 2 * kGatePost, kGateBeam, kGateBeam};
    // The beam's top is flush with the posts: its centre is at 4.05 m and its underside at 3.9 m,
    // which leaves 0.7 m over a bus.
    GameObject& top = place(b.scene, name + " Beam", go, {0, kGateHeight - kGateBeam / 2, 0});
    art::gateBeam(top, beam, b.look);
    solid(top, beam, Vec3(0.0f));
}

/// The dock's face lies on its position, across the heading; the building stands behind it.
void addDock(const Builder& b, GameObject& parent, const ObstacleData& o, const std::string& name)
{
    GameObject& go = b.at(name, parent, o.pose);
    const Vec3 size{o.length, kDockHeight, kDockDepth};
    // Moved back by half its depth, so that the front face, and not the middle, is at the position
    // given in the data.
    GameObject& block = place(b.scene, name + " Block", go, {0, 0, kDockDepth / 2});
    art::dock(block, size, b.look);
    solid(block, size, {0, size.y / 2, 0});
}

// The index is the place in the whole obstacle list, not a count for each kind, so names may run
// "Cone 0", "Wall 1", "Cone 2".
void addObstacle(const Builder& b, GameObject& parent, const ObstacleData& o, int index)
{
    const std::string n = " " + std::to_string(index);
    switch (o.kind) {
    case ObstacleKind::Cone: addCone(b, parent, o, "Cone" + n); break;
    case ObstacleKind::Pillar: addPillar(b, parent, o, "Pillar" + n); break;
    case ObstacleKind::Barrier: addBarrier(b, parent, o, "Barrier" + n); break;
    case ObstacleKind::Wall: addWall(b, parent, o, "Wall" + n); break;
    case ObstacleKind::Gate: addGate(b, parent, o, "Gate" + n); break;
    case ObstacleKind::Dock: addDock(b, parent, o, "Dock" + n); break;
    }
}

// Returns the object so that addTraffic can add a body and a driver to the same vehicle.
GameObject& addParkedVehicle(const Builder& b, GameObject& parent, const ParkedCarData& c, const std::string& name)
{
    GameObject& go = b.at(name, parent, c.pose);
    const Vec3 s = parkedSize(c.vehicle);
    art::parkedVehicle(go, s, c.color, b.look);
    // The box leaves the lowest 0.2 m open and ends at the vehicle's full height. A vehicle 1.5 m
    // tall gets a box 1.3 m high centred at 0.85 m, so it spans 0.2 to 1.5 m.
    go.addComponent<platform::BoxCollider>(Vec3(s.x, s.y - 0.2f, s.z), Vec3(0, 0.2f + (s.y - 0.2f) / 2, 0));

    auto& alarm = go.addComponent<platform::AudioSource>();
    alarm.clip = b.look.carAlarm;
    alarm.playOnAwake = false;
    alarm.spatialBlend = 1.0f;
    auto& item = go.addComponent<game::CollisionItemCar>();
    // One lamp near each corner, set in slightly from the sides and ends. They start disabled, and
    // the collision component is given all four, so a parked vehicle shows no light at first.
    for (float side : {-1.0f, 1.0f}) {
        for (float end : {-1.0f, 1.0f}) {
            GameObject& lamp = place(b.scene, "AlarmLight", go, {side * (s.x / 2 - 0.15f), 0.75f, end * (s.z / 2 - 0.05f)});
            auto& light = lamp.addComponent<platform::Light>();
            light.color = {1.0f, 0.6f, 0.1f, 1.0f};
            light.intensity = 1.5f;
            light.range = 5.0f;
            light.setEnabled(false);
            item.AlarmLights.emplace_back(light);
        }
    }
    return go;
}

/// A parked vehicle that drives: a kinematic body that counts a touch and sounds its alarm
/// as a parked one does.
void addTraffic(const Builder& b, GameObject& parent, const TrafficData& t, int index)
{
    // Built where its path starts, at time zero; the height is also taken from the surface at that
    // point.
    GameObject& go = addParkedVehicle(b, parent, {t.poseAt(0.0f), t.color, t.vehicle}, "Traffic " + std::to_string(index));
    // Kinematic and without gravity, so the vehicle's motion is set by code and neither a hit nor
    // a slope can push it off its path. The collider, alarm and lamps added above are on the same
    // object and travel with it.
    auto& body = go.addComponent<platform::Rigidbody>();
    body.setIsKinematic(true);
    body.setUseGravity(false);
    go.addComponent<TrafficVehicle>().data = t;
}

void addKerb(const Builder& b, GameObject& parent, const KerbData& k, int index)
{
    const Vec2 d = k.to - k.from;
    // The arguments are x first because headings count from +z: a kerb that runs along +x, with d
    // = (3, 0), gets 90 degrees. The piece is placed at the midpoint with its length along local
    // z, so its ends fall on the two given points.
    const float degrees = std::atan2(d.x, d.y) * platform::kRadToDeg;
    GameObject& go = b.at("Kerb " + std::to_string(index), parent, {(k.from + k.to) * 0.5f, degrees});
    const Vec3 size{kKerbWidth, kKerbHeight, glm::length(d)};
    art::kerb(go, size, b.look);
    // Kerbs stop a wheel but count nothing.
    go.addComponent<platform::BoxCollider>(size, Vec3(0, kKerbHeight / 2, 0));
}

void addBay(const Builder& b, GameObject& parent, const BayLinesData& bay, int index)
{
    art::bayLines(b.at("Bay " + std::to_string(index), parent, bay.pose), bay.size, kLineWidth, b.look);
}

/// The out-of-terrain detector on a trigger volume; it reports to the level's controller.
void addFailVolume(GameObject& go, const LevelUi& ui, game::ParkingManager& manager, const platform::ClipPtr& lost)
{
    // The caller must already have put a trigger collider on the object. The manager's AlarmSound
    // must be set by now, since it is read here, and so must the pause button, which is
    // dereferenced.
    auto& fail = go.addComponent<game::LevelFailedcollider>();
    fail.Outofterrain = ui.outOfTerrain;
    fail.TimerCountMen = ui.timerCountMen;
    fail.pause = ui.pause->gameObject();
    fail.AlarmSound = manager.AlarmSound;
    fail.clipLost = lost;
    fail.manager = manager;
}

/// A fall volume along one edge of a deck, from `from` to `to` (deck frame), outward `normal`.
void addFall(const Builder& b, GameObject& deck, const DeckData& d, Vec2 from, Vec2 to, Vec2 normal, const LevelUi& ui,
             game::ParkingManager& manager, int index)
{
    // Pushed outward by half its depth, so the inner face lies on the deck's edge and no part
    // reaches in under the deck.
    const Vec2 mid = (from + to) * 0.5f + normal * (kFallDepth / 2);
    const float length = glm::length(to - from);
    // Slivers left between an opening and a corner, or between two openings, get no volume.
    if (length < 0.1f) return;
    // For a deck 3 m high this gives 2.35 m, from 0.3 to 2.65 m above the ground. The deck must be
    // higher than 0.65 m for the result to stay positive.
    const float height = d.height - kFallBelowTop - kFallBottom;
    // The deck's origin is on its top surface, so the ground is at -d.height in this frame.
    GameObject& go = place(b.scene, "Fall " + std::to_string(index), deck, {mid.x, -d.height + kFallBottom, mid.y});
    // The normal is one of the deck's own axes. The depth goes along it and the length along the
    // other axis, so no extra rotation is needed.
    const Vec3 size = std::fabs(normal.x) > 0.5f ? Vec3(kFallDepth, height, length) : Vec3(length, height, kFallDepth);
    go.addComponent<platform::BoxCollider>(size, Vec3(0, height / 2, 0)).setIsTrigger(true);
    addFailVolume(go, ui, manager, b.look.lost);
}

/// The stretch of a deck edge (deck frame, along the edge's own axis) that a ramp meets, if any.
struct Opening {
    float from = 0.0f, to = 0.0f;
};
// Gives the openings in the order of the ramps, not sorted along the edge, and they may overlap;
// addDeck sorts and merges them.
std::vector<Opening> rampOpenings(const LevelData& level, const DeckData& d, int edge)
{
    // edge 0: +z end, 1: -z end, 2: +x side, 3: -x side.
    std::vector<Opening> out;
    // The deck's own z and x axes in course coordinates. With heading 0 they are (0, 1) and (1,
    // 0).
    const Vec2 dz = along(d.pose.heading), dx{dz.y, -dz.x};
    for (const RampData& r : level.ramps) {
        // A ramp's position is the middle of its plan and it climbs along its heading, so half its
        // length ahead is the middle of its upper end.
        const Vec2 top = r.pose.position + along(r.pose.heading) * (r.size.y / 2);
        const Vec2 rel = top - d.pose.position;
        // Projecting on the two axes gives the ramp's upper end in the deck frame, which makes the
        // edge tests below work for a deck of any heading.
        const float x = glm::dot(rel, dx), z = glm::dot(rel, dz);
        // Leaves room for the ramp's side walls and 0.1 m more, so a fall volume does not reach
        // into the ramp. A 3 m ramp opens 1.85 m to each side of its middle.
        const float halfWidth = r.size.x / 2 + kRampWallThickness + 0.1f;
        constexpr float kNear = 0.6f;
        if (edge == 0 && std::fabs(z - d.size.y / 2) < kNear) out.push_back({x - halfWidth, x + halfWidth});
        if (edge == 1 && std::fabs(z + d.size.y / 2) < kNear) out.push_back({x - halfWidth, x + halfWidth});
        if (edge == 2 && std::fabs(x - d.size.x / 2) < kNear) out.push_back({z - halfWidth, z + halfWidth});
        if (edge == 3 && std::fabs(x + d.size.x / 2) < kNear) out.push_back({z - halfWidth, z + halfWidth});
    }
    return out;
}

void addDeck(const Builder& b, GameObject& parent, const DeckData& d, int index, const LevelUi& ui,
             game::ParkingManager& manager)
{
    // The origin is put at the height of the driving surface. The slab and the fall volumes are
    // children and measure downward from it.
    GameObject& go = place(b.scene, "Deck " + std::to_string(index), parent, ground(d.pose.position, d.height), d.pose.heading);
    go.setTag("Road");
    const Vec3 size{d.size.x, d.height, d.size.y};
    GameObject& slab = place(b.scene, "Slab", go, {0, -d.height, 0});
    art::deck(slab, size, b.look);
    // The deck is a structure, not an obstacle: it holds wheels up and counts nothing.
    slab.addComponent<platform::BoxCollider>(size, Vec3(0, size.y / 2, 0));

    const Vec2 h = d.size * 0.5f;
    int fall = 0;
    for (int edge = 0; edge < 4; ++edge) {
        // Edges 0 and 1 are the ends, which run along x; 2 and 3 are the sides, which run along z.
        // Even numbers are on the positive side. This must match the numbering in rampOpenings.
        const bool end = edge < 2;
        const float sign = edge % 2 == 0 ? 1.0f : -1.0f;
        const float reach = end ? h.x : h.y;
        // Starts one fall depth before the corner, and the run ends as far beyond the other one,
        // so the volumes of neighbouring edges overlap and leave no hole at the corners.
        float start = -reach - kFallDepth;
        std::vector<Opening> gaps = rampOpenings(b.level, d, edge);
        // An empty opening at the far end makes the loop close the last stretch too. With a 10 m
        // edge and a 3 m ramp at its middle, the volumes run from -6.5 to -1.85 and from 1.85 to
        // 6.5; without a ramp, one runs the full 13 m.
        gaps.push_back({reach + kFallDepth, reach + kFallDepth});
        // The loop sweeps the edge once from low to high, so it needs the openings in order.
        std::sort(gaps.begin(), gaps.end(), [](Opening a, Opening c) { return a.from < c.from; });
        for (const Opening& g : gaps) {
            const Vec2 normal = end ? Vec2(0, sign) : Vec2(sign, 0);
            auto point = [&](float t) { return end ? Vec2(t, sign * h.y) : Vec2(sign * h.x, t); };
            if (g.from > start) addFall(b, go, d, point(start), point(g.from), normal, ui, manager, fall++);
            // Taking the larger value merges overlapping openings: a short one inside a longer one
            // must not move the start back and wall off part of a ramp.
            start = std::max(start, g.to);
        }
    }
}

void addRamp(const Builder& b, GameObject& parent, const RampData& r, int index)
{
    // The plan length is the horizontal run, so the slab has to be as long as the hypotenuse. A 12
    // m run that climbs 3.5 m needs 12.5 m, at about 16 degrees.
    const float slope = std::sqrt(r.size.y * r.size.y + r.height * r.height);
    const float pitch = -std::atan2(r.height, r.size.y) * platform::kRadToDeg; // nose up
    // Placed at half the height, so that pitching the slab about this point brings its low end to
    // the ground and its high end to the full height.
    GameObject& go = place(b.scene, "Ramp " + std::to_string(index), parent, ground(r.pose.position, r.height / 2),
                           r.pose.heading);
    go.setTag("Road");
    GameObject& slab = b.scene.createObject("Slab", &go);
    // The pitch is on a child and the heading on its parent, which keeps the tilt about the ramp's
    // own cross axis whatever way it faces.
    slab.transform().setLocalRotation(platform::quatFromEuler({pitch, 0.0f, 0.0f}));
    const Vec3 size{r.size.x, kRampThickness, slope};
    art::ramp(slab, size, b.look);
    // The box hangs below the origin, so its top face is the surface that passes through the
    // computed ends. Like the deck's slab, it counts no collision.
    slab.addComponent<platform::BoxCollider>(size, Vec3(0, -kRampThickness / 2, 0));
    // Side walls along the slope, as a real ramp has; touching them counts as a wall does.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& wall = b.scene.createObject(side < 0 ? "Left Wall" : "Right Wall", &slab);
        // The walls stand outside the width, so all of it can be driven: on a 3 m ramp the inner
        // faces are at ±1.5 m. As children of the slab they take its pitch.
        wall.transform().setLocalPosition({side * (r.size.x + kRampWallThickness) / 2, 0, 0});
        const Vec3 ws{kRampWallThickness, kRampWallHeight, slope};
        art::wall(wall, ws, b.look);
        solid(wall, ws, {0, ws.y / 2, 0});
    }
}

void addOutOfTerrain(platform::Scene& scene, GameObject& parent, const LevelData& level, const LevelUi& ui,
                     game::ParkingManager& manager, const CourseLook& m)
{
    GameObject& root = scene.createObject("OutOfTerrain", &parent);
    const Vec2 lo = level.courseMin, hi = level.courseMax;
    const Vec2 size = hi - lo;
    const float d = kOutOfTerrainDepth;
    struct Side {
        Vec2 centre, extent;
    };
    // Four strips form a closed ring outside the course. The first two are longer by one depth at
    // each end and fill the corners, and the other two fit between them. A 40 by 60 m course gets
    // strips of 48 by 4 m and of 4 by 60 m.
    const Side sides[] = {
        {{(lo.x + hi.x) / 2, lo.y - d / 2}, {size.x + 2 * d, d}},
        {{(lo.x + hi.x) / 2, hi.y + d / 2}, {size.x + 2 * d, d}},
        {{lo.x - d / 2, (lo.y + hi.y) / 2}, {d, size.y}},
        {{hi.x + d / 2, (lo.y + hi.y) / 2}, {d, size.y}},
    };
    int i = 0;
    for (const Side& s : sides) {
        GameObject& go = place(scene, "Edge " + std::to_string(i++), root, ground(s.centre));
        // The box is lowered by 1 m and so spans -1 to 7 m, reaching below the ground plane as
        // well as well above it.
        auto& box = go.addComponent<platform::BoxCollider>(Vec3(s.extent.x, kOutOfTerrainHeight, s.extent.y),
                                                           Vec3(0, kOutOfTerrainHeight / 2 - 1.0f, 0));
        box.setIsTrigger(true);
        addFailVolume(go, ui, manager, m.lost);
    }
}

game::ParkingManager& addManager(platform::Scene& scene, GameObject& root, const LevelData& level, game::VehicleType kind,
                                 const LevelUi& ui, const CourseLook& m)
{
    GameObject& managerObject = scene.createObject("Manager", &root);
    managerObject.setTag("Manager");
    auto& alarm = managerObject.addComponent<platform::AudioSource>();
    alarm.clip = m.collision;
    alarm.playOnAwake = false;
    // Made here, not at the controller's wake-up, so the course's readers can be handed it.
    managerObject.addComponent<game::LevelReport>();
    // Takes its widgets from a level screen that must already be built. Other builders read this
    // component and the report beside it, so both have to exist before them.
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
    // A level without its own coins leaves the controller's four scores at their defaults. A level
    // that has them must give all four, in this order.
    if (level.coins) {
        manager.CollisionScore0 = (*level.coins)[0];
        manager.CollisionScore1 = (*level.coins)[1];
        manager.CollisionScore2 = (*level.coins)[2];
        manager.CollisionScore3 = (*level.coins)[3];
    }
    return manager;
}

/// The parking place: the tinted marker inside painted lines, the hold gauge across it, its two
/// halves and the fit check they ask; and the trailer's own place on a trailer level.
void addParkPlace(const Builder& b, GameObject& root, game::ParkingManager& manager)
{
    const ParkPlaceData& p = b.level.parkPlace;
    GameObject& placeObject = b.at("ParkPlace", root, p.pose);
    placeObject.setTag("ParkPlace");
    manager.place = placeObject.transform();
    // The flat layers are stacked to keep them from flickering through each other: asphalt at 0.01
    // m, this marker at 0.02 and the hold bar at 0.03.
    GameObject& marker = place(b.scene, "Marker", placeObject, {0, 0.02f, 0});
    // Smaller by one line width in all, half of it on each side, so the tint ends where the
    // painted lines begin.
    manager.ParkRenderer = art::draw(marker, platform::makePlane(p.size - Vec2(kLineWidth)), b.look.place);
    art::bayLines(placeObject, p.size, kLineWidth, b.look);

    GameObject& gaugeBar = place(b.scene, "HoldBar", placeObject, {0, 0.03f, 0});
    // Two line widths narrower than the place, which leaves a gap of half a line between the bar
    // and the paint on each side.
    art::draw(gaugeBar, platform::makePlane({p.size.x - 2 * kLineWidth, kGaugeWidth}), b.look.gauge);
    auto& gauge = placeObject.addComponent<game::HoldGauge>();
    // Looked up on the controller's object, where addManager has already added it.
    gauge.report = manager.gameObject().getComponent<game::LevelReport>();
    gauge.bar = gaugeBar.transform();

    auto& fit = placeObject.addComponent<game::ParkingFit>();
    fit.size = p.size;
    // Only a trailer level fills the trailer fields; otherwise the fit check keeps its defaults
    // for them.
    if (b.level.trailerPlace) {
        const ParkPlaceData& t = *b.level.trailerPlace;
        GameObject& trailerObject = b.at("TrailerPlace", root, t.pose);
        art::bayLines(trailerObject, t.size, kLineWidth, b.look);
        fit.trailerPlace = trailerObject.transform();
        fit.trailerSize = t.size;
    }
    for (auto [name, type, sign] : {std::tuple{"FrontHalf", game::TriggerType::Front, 1.0f},
                                    std::tuple{"BackHalf", game::TriggerType::Back, -1.0f}}) {
        // Each half is centred a quarter of the length from the middle. In a 6 m place the front
        // box covers 0 to 3 m and the back one -3 to 0, so they meet without overlapping. The
        // front is the end the place's heading points to.
        GameObject& half = place(b.scene, name, placeObject, {0, 0, sign * p.size.y / 4});
        half.addComponent<platform::BoxCollider>(Vec3(p.size.x, kPlaceTriggerHeight, p.size.y / 2),
                                                 Vec3(0, kPlaceTriggerHeight / 2, 0))
            .setIsTrigger(true);
        auto& trigger = half.addComponent<game::TriggerFrontBack>();
        trigger.manager = manager;
        trigger.triggerType = type;
        // Both halves share one fit check, so they judge the vehicle against the same place.
        trigger.fit = fit;
    }
}

} // namespace

// The number only names the root; everything that is built comes from the level data, the vehicle
// kind, the widgets and the look.
GameObject& buildCourse(platform::Scene& scene, const LevelData& level, int number, game::VehicleType kind, const LevelUi& ui,
                        const CourseLook& m)
{
    GameObject& root = scene.createObject("Level " + std::to_string(number));
    const Builder b{scene, level, m};

    // Ground: an endless plane; asphalt on the course, grass beyond it.
    GameObject& groundObject = scene.createObject("Ground", &root);
    groundObject.setTag("Road");
    groundObject.addComponent<platform::TerrainCollider>();
    const Vec2 centre = (level.courseMin + level.courseMax) * 0.5f;
    const Vec2 size = level.courseMax - level.courseMin;
    const float asphaltTile = art::groundTile(art::GroundKind::Asphalt), grassTile = art::groundTile(art::GroundKind::Grass);
    // Raised 1 cm over the grass, which also runs beneath it. Dividing the size by the tile size
    // keeps the texture at one scale on courses of different sizes.
    art::draw(place(scene, "Asphalt", groundObject, ground(centre, 0.01f)), platform::makePlane(size, size / asphaltTile), m.asphalt)
        .castShadows = false;
    // The margin is added on both sides. With out-of-terrain strips 4 m deep, 36 m of grass remain
    // beyond them.
    const Vec2 grassSize = size + Vec2(2 * kGroundMargin);
    art::draw(place(scene, "Grass", groundObject, ground(centre)), platform::makePlane(grassSize, grassSize / grassTile), m.grass)
        .castShadows = false;

    game::ParkingManager& manager = addManager(scene, root, level, kind, ui, m);
    addParkPlace(b, root, manager);

    // The group objects below keep their default transform, so the course coordinates of the
    // pieces hold unchanged inside them.
    GameObject& structures = scene.createObject("Structures", &root);
    for (std::size_t i = 0; i < level.decks.size(); ++i) addDeck(b, structures, level.decks[i], static_cast<int>(i), ui, manager);
    for (std::size_t i = 0; i < level.ramps.size(); ++i) addRamp(b, structures, level.ramps[i], static_cast<int>(i));
    GameObject& obstacles = scene.createObject("Obstacles", &root);
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) addObstacle(b, obstacles, level.obstacles[i], static_cast<int>(i));
    GameObject& cars = scene.createObject("ParkedCars", &root);
    for (std::size_t i = 0; i < level.parkedCars.size(); ++i) addParkedVehicle(b, cars, level.parkedCars[i], "Parked Car " + std::to_string(i));
    GameObject& traffic = scene.createObject("Traffic", &root);
    for (std::size_t i = 0; i < level.traffic.size(); ++i) addTraffic(b, traffic, level.traffic[i], static_cast<int>(i));
    GameObject& kerbs = scene.createObject("Kerbs", &root);
    for (std::size_t i = 0; i < level.kerbs.size(); ++i) addKerb(b, kerbs, level.kerbs[i], static_cast<int>(i));
    GameObject& bays = scene.createObject("Bays", &root);
    for (std::size_t i = 0; i < level.bays.size(); ++i) addBay(b, bays, level.bays[i], static_cast<int>(i));
    addOutOfTerrain(scene, root, level, ui, manager, m);

    // An empty marker that carries the start position, surface height and heading.
    b.at("SpawnPoint", root, level.spawn);
    // The course is handed over switched off, so the caller has to activate the root before the
    // level can be played.
    root.setActive(false);
    return root;
}

} // namespace scenes
