#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/vehicle_type.h"
#include "scenes/level_data.h"

namespace scenes {

// A player's own levels: one file each in the shipped format, {"kind": ..., "levels": [ one ]},
// in "my-levels/" of the data folder when proven and in "my-levels/drafts/" while not. Each is
// read by the level loader with every check it has, and pays no coins.

std::filesystem::path myLevelsFolder(const std::filesystem::path& dataDir);
std::filesystem::path draftsFolder(const std::filesystem::path& dataDir);

struct PlayerLevel {
    std::filesystem::path file;
    game::VehicleType kind = game::VehicleType::Car;
    LevelData level; // its coins are all 0
    std::string id;  // levelId: names its best time and ghost
    bool draft = false;
};

/// Reads a player's level file (at most 1 MiB, a link never followed, one level, a name of at
/// most 60 bytes); nullopt with `error` set to one line naming the file and the field.
std::optional<PlayerLevel> loadPlayerLevel(const std::filesystem::path& file, std::string& error);
/// The same for text already read; `sourceName` stands for the file in messages.
std::optional<PlayerLevel> parsePlayerLevel(const std::string& text, const std::string& sourceName, std::string& error);

/// The proven levels, then the drafts, each by file name. A file that cannot be read is left
/// out with its error in `problems`.
std::vector<PlayerLevel> listPlayerLevels(const std::filesystem::path& dataDir, std::vector<std::string>& problems);

/// Writes the level (as a code gives it back, without hints or coins) to my-levels/, or to
/// drafts/ when not `proven`, under a file name made of its name; a proven level replaces its
/// draft. Nullopt with `error` when it cannot be written.
std::optional<std::filesystem::path> savePlayerLevel(const std::filesystem::path& dataDir, game::VehicleType kind,
                                                     const LevelData& level, bool proven, std::string& error);
/// Copies a level file's bytes into my-levels/ (the caller has proven it): the next free name
/// made of its level's name. Nullopt with `error` when it cannot.
std::optional<std::filesystem::path> importPlayerLevel(const std::filesystem::path& dataDir, const PlayerLevel& level,
                                                       std::string& error);
/// Deletes a player's level file from my-levels/ or drafts/ (and nothing else).
bool removePlayerLevel(const std::filesystem::path& dataDir, const std::filesystem::path& file, std::string& error);

/// A file name for a level called `name`: lower-case letters, digits and '-', at most 40.
std::string levelFileName(const std::string& name);

/// "my-levels/<id>.ghost" in the data folder: the best run of a player's level.
std::filesystem::path playerGhostPath(const std::filesystem::path& dataDir, const std::string& id);

} // namespace scenes
