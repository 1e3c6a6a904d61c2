#include "progress/level_loader.h"

#include <algorithm>

#include "game/saved_keys.h"
#include "platform/engine.h"
#include "platform/strings.h"

namespace game {

int clampToList(int chosen, std::size_t count)
{
    if (count == 0) return 0;
    return std::clamp(chosen, 0, static_cast<int>(count) - 1);
}

void LevelLoader::start()
{
    const KindKey levelKey = keys::chosenLevel(vehicleType);
    if (!levelKey) return;
    if (Levels.empty()) {
        log().error(platform::format("LevelLoader on '%s': no levels in the list; nothing to activate",
                                     gameObject().name().c_str()));
        return;
    }
    const int chosen = store().getInt(*levelKey);
    const int level = clampToList(chosen, Levels.size());
    if (level != chosen) {
        // Continue after the last level lands here: replay the last one, and save that
        // choice so the level's clock, best time and unlock read the level being played.
        log().warning(platform::format("LevelLoader: %s = %d is outside the %zu levels; playing level %d",
                                       levelKey->c_str(), chosen, Levels.size(), level));
        store().setInt(*levelKey, level);
    }
    Levels[static_cast<std::size_t>(level)]->setActive(true);
}

} // namespace game
