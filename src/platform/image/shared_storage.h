#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Root of the device's shared storage as the game's components name it.
inline constexpr std::string_view kSharedStorageRoot = "/mnt/sdcard/";

/// Where a shared-storage path lives on this machine: "/mnt/sdcard/a/b" is
/// <dataDir>/sdcard/a/b, so nothing outside the user's own data folder is ever touched.
/// Refuses (nullopt, with `reason`) a path outside the shared root, one that climbs out of it
/// with "..", and any path when there is no data folder.
std::optional<std::filesystem::path> mapSharedStorage(const std::filesystem::path& dataDir,
                                                      std::string_view devicePath, std::string* reason = nullptr);

} // namespace platform
