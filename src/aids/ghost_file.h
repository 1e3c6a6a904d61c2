#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "aids/recording.h"

namespace game::aids {

/// The best completed run of one level of one kind: the vehicle's poses at the physics rate.
struct Ghost {
    int kind = 0;
    int level = 0;
    std::vector<PackedPose> poses;

    float seconds() const { return static_cast<float>(poses.size()) / Recording::kRate; }
};

/// At most twenty minutes of poses: a file claiming more is not one of ours.
inline constexpr std::size_t kMaxGhostPoses = static_cast<std::size_t>(Recording::kRate) * 60 * 20;

/// A completed run holds at least the parking hold: anything shorter could never be beaten.
inline constexpr std::size_t kMinGhostPoses = static_cast<std::size_t>(Recording::kRate) * 4;

/// "ghosts/<kind>-<level>.ghost" in the data folder.
std::filesystem::path ghostPath(const std::filesystem::path& dataDir, int kind, int level);

/// Little-endian: magic "VPGHOST", a version byte, kind, level and pose count (32-bit each), the
/// poses (3 floats, 4 int16), then a CRC-32 of everything before it.
std::vector<std::uint8_t> encodeGhost(const Ghost& ghost);
/// Nullopt with `why` set for anything that is not a whole, undamaged ghost file of ours.
std::optional<Ghost> decodeGhost(std::span<const std::uint8_t> bytes, std::string& why);

/// Reads the ghost of (kind, level); nullopt with `why` when it is missing, not to be trusted or
/// too short to be a run. Neither the file nor the ghosts folder is followed through a link.
std::optional<Ghost> loadGhost(const std::filesystem::path& dataDir, int kind, int level, std::string& why);
/// Keeps `run` as the ghost of (kind, level) when it is faster than the kept one (or none is
/// kept). True when written (`why` then notes a link or file set aside in the ghosts folder's
/// place, if any); false with `why` when it was slower, too short, or could not be written.
/// Temporaries a killed write left in the folder are cleared first.
bool offerGhost(const std::filesystem::path& dataDir, int kind, int level, const Recording& run, std::string& why);

} // namespace game::aids
