#include "menus/plate_folder.h"

#include <algorithm>
#include <system_error>

#include "platform/engine.h"
#include "platform/image/shared_storage.h"

namespace game {

std::optional<std::filesystem::path> plateFolder(platform::Engine& engine, const std::string& devicePath,
                                                 const char* who)
{
    std::string reason;
    auto folder = platform::mapSharedStorage(engine.config().dataDir, devicePath, &reason);
    if (!folder) engine.log().warning(std::string(who) + ": no plate folder: " + reason);
    return folder;
}

std::vector<std::filesystem::path> plateFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace game
