#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// The main menu's map choice: new map or old map.
class Choosemap final : public platform::Component {
public:
    std::string MapOld = "MapOld";
    std::string MapNew = "MapNew";
    platform::Ref<platform::GameObject> Loading;

    void LoadNewMap();
    void LoadOldMap();
};

} // namespace game
