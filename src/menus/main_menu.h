#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// Generic scene-loading buttons and the exit button.
class MainMenu final : public platform::Component {
public:
    platform::Ref<platform::GameObject> Loading;

    void LoadLevel(const std::string& name);
    void Exit();
};

} // namespace game
