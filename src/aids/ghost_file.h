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

/// "ghosts/<kind>-<level>.ghost" in the data folder.
std::filesystem::path ghostPath(const std::filesystem::path& dataDir, int kind, int level);

/// Little-endian: magic "VPGHOST", a version byte, kind, level and pose count (32-bit each), the
/// poses (3 floats, 4 int16), then a CRC-32 of everything before it.
std::vector<std::uint8_t> encodeGhost(const Ghost& ghost);
/// Nullopt with `why` set for anything that is not a whole, undamaged ghost file of ours.
std::optional<Ghost> decodeGhost(std::span<const std::uint8_t> bytes, std::string& why);

/// Reads the ghost of (kind, level); nullopt with `why` when it is missing or not to be trusted.
std::optional<Ghost> loadGhost(const std::filesystem::path& dataDir, int kind, int level, std::string& why);
/// Keeps `run` as the ghost of (kind, level) when it is faster than the kept one (or none is
/// kept). True when written; false with `why` when it was slower or could not be written.
bool offerGhost(const std::filesystem::path& dataDir, int kind, int level, const Recording& run, std::string& why);

} // namespace game::aids
