#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/vehicle_type.h"
#include "platform/math.h"

namespace scenes {

// Level courses as data: data/levels/car.json, bus.json, truck.json (docs/level-data.md).
// Ground points are (x, z) pairs and headings are degrees about y; the ground is flat at 0 and
// raised decks (reached by ramps) stand above it.

/// A pose on the ground.
struct GroundPose {
    platform::Vec2 position{0.0f}; // x, z
    float heading = 0.0f;
};

/// The kind of real place a level stands in; the scenery round the course follows it.
enum class Setting { CarPark, Street, BusStation, FreightDepot };

enum class ObstacleKind { Cone, Barrier, Wall, Pillar, Gate, Dock };

struct ObstacleData {
    ObstacleKind kind = ObstacleKind::Cone;
    GroundPose pose;
    /// Barriers and walls: their length along the heading; gates: the clear opening between the
    /// posts, across the heading; docks: the width of the dock face. 0 for cones and pillars.
    float length = 0.0f;
};

/// A parked vehicle's body: a car, a bus or a rigid truck.
enum class ParkedKind { Car, Bus, Truck };

struct ParkedCarData {
    GroundPose pose;
    platform::Color color{0.6f, 0.6f, 0.65f, 1.0f};
    ParkedKind vehicle = ParkedKind::Car;
};

/// Outer size of a parked vehicle's body (width, height, length), metres.
platform::Vec3 parkedSize(ParkedKind kind);

/// Traffic on a fixed path: a vehicle that drives from `from` to `to` at `speed`, leaving
/// `from` every `every` seconds from `start` on, and waits at `to` in between. Where it is
/// depends only on the time since the level began, so the autopilot can wait for a gap.
struct TrafficData {
    ParkedKind vehicle = ParkedKind::Car;
    platform::Color color{0.6f, 0.6f, 0.65f, 1.0f};
    platform::Vec2 from{0.0f}, to{0.0f};
    float speed = 4.0f; // m/s
    float every = 20.0f; // seconds between departures
    float start = 0.0f;  // seconds after the level began that it first leaves
    /// Where it stands (its body's centre) and which way it faces `t` seconds after the level began.
    GroundPose poseAt(float t) const;
};

struct KerbData {
    platform::Vec2 from{0.0f};
    platform::Vec2 to{0.0f};
};

struct ParkPlaceData {
    /// The vehicle parks facing `pose.heading` (nose-out bays face the aisle).
    GroundPose pose;
    platform::Vec2 size{3.0f, 6.0f}; // width (across), length (along the heading)
};

/// Painted lines of a bay nobody parks in: only the look of a real car park.
struct BayLinesData {
    GroundPose pose;
    platform::Vec2 size{2.6f, 5.0f};
};

/// A raised deck: a flat slab whose top stands `height` above the ground. Driving off its
/// edge is a fall, as leaving the ground is.
struct DeckData {
    GroundPose pose;
    platform::Vec2 size{10.0f, 10.0f}; // width (across), length (along the heading)
    float height = 1.0f;
};

/// A straight ramp from the ground at its back end up to `height` at its front end.
struct RampData {
    GroundPose pose; // centre on the ground; it climbs along the heading
    platform::Vec2 size{3.6f, 12.0f};
    float height = 1.0f;
};

/// A point the autopilot drives through; from a point marked `reverse` on it drives in reverse
/// (a change of gear is a stop there). Only the autopilot reads these.
struct RouteHint {
    platform::Vec2 at{0.0f};
    bool reverse = false;
    /// From this point the autopilot backs into a kerbside place between parked vehicles.
    bool kerbside = false;
};

struct LevelData {
    std::string name;
    Setting setting = Setting::CarPark;
    bool timeLimit = true;
    float minutes = 1.0f;
    float seconds = 0.0f;
    /// The drivable area; the out-of-terrain volume runs around it.
    platform::Vec2 courseMin{-30.0f};
    platform::Vec2 courseMax{30.0f};
    GroundPose spawn;
    ParkPlaceData parkPlace;
    std::vector<ObstacleData> obstacles;
    std::vector<ParkedCarData> parkedCars;
    std::vector<TrafficData> traffic;
    std::vector<KerbData> kerbs;
    std::vector<BayLinesData> bays;
    std::vector<DeckData> decks;
    std::vector<RampData> ramps;
    bool trailer = false;
    /// The trailer's own place; none: the trailer must stand in `parkPlace` with the truck.
    std::optional<ParkPlaceData> trailerPlace;
    /// Coins for a completion with 0, 1, 2 and 3 collisions; none: the controller's own.
    std::optional<std::array<int, 4>> coins;
    /// The autopilot's route from the spawn to the place; the last stretch runs straight into
    /// the place's centre in the gear of the last point.
    std::vector<RouteHint> path;

    /// Clock length in seconds of game time (each clock minute lasts 59 s).
    float clockSeconds() const { return minutes * 59.0f + seconds; }
    /// Height of the surface at a ground point: the top of the highest deck over it, else 0.
    float surfaceHeight(platform::Vec2 p) const;
    /// True when the autopilot enters the place in reverse.
    bool entersInReverse() const { return !path.empty() && path.back().reverse; }
};

/// "car park", "street", "bus station", "freight depot".
const char* settingName(Setting setting);

struct LevelSet {
    game::VehicleType kind = game::VehicleType::Car;
    std::vector<LevelData> levels;
};

/// "car", "bus" or "truck".
const char* kindName(game::VehicleType kind);
std::optional<game::VehicleType> kindFromName(const std::string& name);
/// levels/car.json and so on, under the content folder.
std::filesystem::path levelFile(const std::filesystem::path& contentDir, game::VehicleType kind);

/// Reads and checks a level file. On a fault returns nothing and sets `error` to one line
/// naming the file, the level and the field.
std::optional<LevelSet> loadLevelSet(const std::filesystem::path& file, game::VehicleType kind, std::string& error);
/// The same for text already read; `sourceName` stands for the file in messages.
std::optional<LevelSet> parseLevelSet(const std::string& text, const std::string& sourceName, game::VehicleType kind,
                                      std::string& error);

} // namespace scenes
