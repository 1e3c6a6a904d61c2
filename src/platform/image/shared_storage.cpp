/*
 * Maps a device path to a path below the data folder by comparing text and path components alone;
 * the disk is not consulted. Each refusal leaves through one lambda, which fills `reason` if the
 * caller gave one.
 */
#include "platform/image/shared_storage.h"

namespace platform {

std::optional<std::filesystem::path> mapSharedStorage(const std::filesystem::path& dataDir,
                                                      std::string_view devicePath, std::string* reason)
{
    auto refuse = [&](std::string why) -> std::optional<std::filesystem::path> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    if (dataDir.empty()) return refuse("there is no data folder to hold shared storage");
    // The second test lets the root through without its last slash: "/mnt/sdcard" passes,
    // "/mnt/sdcardx" does not.
    if (devicePath.substr(0, kSharedStorageRoot.size()) != kSharedStorageRoot &&
        devicePath != kSharedStorageRoot.substr(0, kSharedStorageRoot.size() - 1))
        return refuse("'" + std::string(devicePath) + "' is not in shared storage " + std::string(kSharedStorageRoot));

    const std::filesystem::path rest(devicePath.size() > kSharedStorageRoot.size()
                                         ? devicePath.substr(kSharedStorageRoot.size())
                                         : std::string_view{});
    std::filesystem::path mapped = dataDir / "sdcard";
    for (const auto& part : rest) {
        if (part == "..") return refuse("'" + std::string(devicePath) + "' climbs out of shared storage");
        // "/mnt/sdcard//a" leaves "/a", and appending its "/" part would replace the whole mapped
        // path.
        if (part.empty() || part == "." || part == "/") continue;
        mapped /= part;
    }
    return mapped;
}

} // namespace platform
