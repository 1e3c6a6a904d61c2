#pragma once

#include "platform/ref.h"

namespace platform {
class GameObject;
}
namespace game {
class MainUtility;
}

namespace scenes {

/// The map screen's panels for what the game adds to the controls: "DRIVING AIDS" (opened from
/// the settings panel) switches each aid on or off; "FIT CONTROLS" (opened from the steering
/// panel) holds tilt feel, control size and side, and the desktop keys.
void addAssistPanels(platform::GameObject& canvas, platform::GameObject& settingsBox, platform::GameObject& steeringBox,
                     platform::Ref<game::MainUtility> util);

} // namespace scenes
