#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/vehicle_type.h"
#include "platform/math.h"

namespace scenes {

// Level courses as data: data/levels/car.json, bus.json, truck.json (docs/level-data.md).
// Courses are flat; ground points are (x, z) pairs and headings are degrees about y.

/// A pose on the ground.
struct GroundPose {
    platform::Vec2 position{0.0f}; // x, z
    float heading = 0.0f;
};

enum class ObstacleKind { Cone, Barrier, Wall, Pillar };

struct ObstacleData {
    ObstacleKind kind = ObstacleKind::Cone;
    GroundPose pose;
    float length = 0.0f; // barriers and walls; 0 for cones and pillars
};

struct ParkedCarData {
    GroundPose pose;
    platform::Color color{0.6f, 0.6f, 0.65f, 1.0f};
};

struct KerbData {
    platform::Vec2 from{0.0f};
    platform::Vec2 to{0.0f};
};

struct ParkPlaceData {
    GroundPose pose;
    platform::Vec2 size{3.0f, 6.0f}; // width (across), length (along the heading)
};

struct LevelData {
    std::string name;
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
    std::vector<KerbData> kerbs;
    bool trailer = false;
    /// Waypoints the autopilot drives through before it lines up with the parking place.
    std::vector<platform::Vec2> path;

    /// Clock length in seconds of game time (each clock minute lasts 59 s).
    float clockSeconds() const { return minutes * 59.0f + seconds; }
};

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
