#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace game {

/// Where the plate folder named `devicePath` lives on this machine (inside the user's data
/// folder), or nullopt with a log line naming `who` when it cannot be used.
std::optional<std::filesystem::path> plateFolder(platform::Engine& engine, const std::string& devicePath,
                                                 const char* who);

/// The folder's files (no subfolders), sorted by name so that a plate number always means
/// the same picture. Empty when the folder is missing or unreadable.
std::vector<std::filesystem::path> plateFiles(const std::filesystem::path& folder);

} // namespace game
