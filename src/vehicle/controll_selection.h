#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// Behind the control-mode buttons: stores the chosen steering mode for the next level.
class ControllSelection final : public platform::Component {
public:
    /// A saved `ControlMode`: 0 arrow buttons, 1 steering wheel, 2 tilt.
    void SelectControl(int id);
    void SetFalse(platform::Ref<platform::GameObject> target);
};

} // namespace game
