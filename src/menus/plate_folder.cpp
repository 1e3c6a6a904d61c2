/*
 * Shared steps for whatever loads plate pictures: plateRequest builds the request before loading,
 * and reportPlate logs the outcome afterwards. The caller sets which picture it wants and submits
 * the request itself.
 */
#include "menus/plate_folder.h"

#include "platform/engine.h"
#include "platform/image/shared_storage.h"

namespace game {

std::optional<platform::PictureRequest> plateRequest(platform::Engine& engine, const std::string& devicePath,
                                                     const char* who)
{
    std::string reason;
    const auto& dataDir = engine.config().dataDir;
    const auto folder = platform::mapSharedStorage(dataDir, devicePath, &reason);
    // The reason filled in by the mapping goes to the log, and the caller gets nullopt and has to
    // stop.
    if (!folder) {
        engine.log().warning(std::string(who) + ": no plate folder: " + reason);
        return std::nullopt;
    }
    platform::PictureRequest request;
    request.root = dataDir;
    // The folder is given relative to the root set above, not as a full path.
    request.folder = folder->lexically_relative(dataDir);
    request.limits.fitWidth = kPlateFitWidth;
    request.limits.fitHeight = kPlateFitHeight;
    return request;
}

void reportPlate(platform::Engine& engine, const platform::PictureOutcome& outcome, const char* who)
{
    const std::string prefix = std::string(who) + ": ";
    if (!outcome.folderError.empty())
        engine.log().warning(prefix + "cannot open the plate folder: " + outcome.folderError);
    for (const auto& [name, why] : outcome.skipped) engine.log().warning(prefix + "skipped " + name + ": " + why);
    // skippedCount can exceed the named list: 10 skipped with 3 named logs 7 more.
    if (outcome.skippedCount > outcome.skipped.size())
        engine.log().warning(prefix + "skipped " + std::to_string(outcome.skippedCount - outcome.skipped.size()) +
                             " more files that are not usable pictures");
}

} // namespace game
