#pragma once

#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"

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
    Mediation_Manager& ads() const;
    void setPlayerKinematic(bool kinematic);
    bool leaveOnce();

    bool mLeaving = false;
};

} // namespace game
