#pragma once

#include "platform/ref.h"

namespace platform {
class GameObject;
class Scene;
} // namespace platform

namespace game {
class MainUtility;
}

namespace scenes {

/// What every scene adds for a phone: the back gesture and, in a level, the screen kept on,
/// the buzz on hits and completion, and the pause while hidden (see game::BackGesture and
/// game::LevelDevice). Run after a scene is built; harmless where the device offers none of it.
void addDeviceConventions(platform::Scene& scene);

/// The PHONE panel of settings (vibration, the saved progress's size, EXPORT and IMPORT, the
/// browser's word on keeping it) and its button in `settingsBox`; only where the device offers
/// vibration or files, so a desktop's settings stay as they are.
void addDevicePanel(platform::GameObject& canvas, platform::GameObject& settingsBox, platform::Ref<game::MainUtility> util);

} // namespace scenes
