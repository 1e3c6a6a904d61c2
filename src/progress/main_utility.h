#pragma once

#include <string>

#include "game/first_run.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// Menu utility: sets the screen, writes the first-run defaults of the saved progress, and
/// carries the menu buttons' handlers. The H (wipe) and E (+14000 coins) shortcuts only work
/// with the developer setting on: on a desktop keyboard they would wipe a player's progress.
class MainUtility final : public platform::Component {
public:
    platform::Ref<platform::GameObject> Loading;
    platform::Ref<platform::GameObject> MainMenuOBJ;
    platform::Ref<platform::GameObject> CarSelectOBJ;
    int startingScore = kStartingCoins;
    int xx = 1280;
    int yy = 720;

    static constexpr int kDevCoins = 14000;

    void start() override;
    void update() override;

    void SetTrue(platform::Ref<platform::GameObject> target);
    void SetFalse(platform::Ref<platform::GameObject> target);
    void ToggleObject(platform::Ref<platform::GameObject> target);
    void LoadLevel(const std::string& name);
    void OpenURL(const std::string& val);
    void Exit();
};

} // namespace game
