#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace game {

/// Creates the chosen car ("CarID") at its own place as the scene is created, so that the
/// vehicle exists before any component of the scene starts.
class CarLoader final : public platform::Component {
public:
    std::vector<platform::Prefab> Car;

    void awake() override;
};

/// The copy of entry `chosen` (clamped to the list) of `templates` at `position` and
/// `rotation`; an empty list logs an error naming `who` and creates nothing.
platform::GameObject* spawnChosen(platform::Component& who, const std::vector<platform::Prefab>& templates,
                                  const std::string& key, platform::Vec3 position, platform::Quat rotation);

} // namespace game
