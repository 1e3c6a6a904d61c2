#pragma once

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// Back button of a scene, with the fade panel that covers the scene while it starts.
class backbtn final : public platform::Component {
public:
    platform::Ref<platform::GameObject> startFade;
    float fadeTime = 3.0f;
    bool started = false;

    void onEnable() override;
    void start() override;

    void Loadmainmenu();

private:
    platform::Routine fade();
};

} // namespace game
