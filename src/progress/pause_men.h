#pragma once

#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"
#include "progress/level_intro.h"

namespace platform {
class Rigidbody;
}

namespace game {

class Mediation_Manager;

/// The pause panel: pauses and resumes the game (time scale 0 and 1), restarts the level or
/// returns to the garage, and shows a fade-in cover as the level starts. A leaving button
/// acts once per showing of the panel.
class PauseMen final : public platform::Component {
public:
    platform::Ref<platform::GameObject> PauseMenu;
    platform::Ref<platform::Text> AllScore;
    platform::Ref<platform::GameObject> LoadingScreen;
    platform::Ref<platform::GameObject> AdMPause;
    platform::Ref<platform::GameObject> startFade;
    float fadeTime = 3.0f;
    std::string garageName = "Garage Bus";
    bool started = false;
    /// Held while the fade-in cover is up, so the level clock waits for the course to show.
    platform::Ref<LevelIntro> intro;

    static constexpr double kAdDelay = 0.5; // seconds of game time

    void awake() override;
    void start() override;

    void Pause();
    void Resume();
    void Retry();
    void Exit();
    platform::Routine waitloading();

private:
    platform::Routine startup();
    /// Null without an ad manager: the panel then leaves without ads.
    Mediation_Manager* ads() const;
    void replaceBanner();
    platform::Rigidbody& playerBody() const;
    bool leaveOnce();

    bool mLeaving = false;
    bool mPlayerFrozenBefore = false;
};

} // namespace game
