#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "aids/ghost_file.h"
#include "game/vehicle_type.h"
#include "scenes/level_data.h"

namespace scenes {

// Levels and ghosts shared as text a player copies and pastes, or opens as index.html?level=CODE:
// "L" or "G", then the packed data in URL-safe base64 (A-Z a-z 0-9 - _), no padding. Lengths are
// kept to the centimetre and headings to a tenth of a degree; a level code leaves out the
// route hints and the coins (a player's level plans its own route and pays none). The data
// ends with a check, so a damaged code is refused, never read as another level.

/// One level of a kind, as a code and back.
struct SharedLevel {
    game::VehicleType kind = game::VehicleType::Car;
    LevelData level;
};

std::string encodeLevelCode(game::VehicleType kind, const LevelData& level);
/// The level a code holds, checked by the level loader as a file is; nullopt with `why` (one
/// line for the player) when the code is damaged, not a level's, or holds a level the game
/// cannot play.
std::optional<SharedLevel> decodeLevelCode(const std::string& code, std::string& why);

/// The level as a code would give it back: what a player's level is saved and proven as.
LevelData sharedForm(game::VehicleType kind, const LevelData& level);

/// A level's identity: the same for every copy of the level, another for any change to it
/// (16 hexadecimal digits). Names its best time and ghost.
std::string levelId(game::VehicleType kind, const LevelData& level);

/// A ghost of a level as a code: its path ten times a second (the game fills in between).
std::string encodeGhostCode(game::VehicleType kind, const LevelData& level, const game::aids::Ghost& ghost);
/// The ghost a code holds, for this level; nullopt with `why` when the code is damaged, not a
/// ghost's, or was driven on another level.
std::optional<game::aids::Ghost> decodeGhostCode(const std::string& code, game::VehicleType kind, const LevelData& level,
                                                 std::string& why);

} // namespace scenes
