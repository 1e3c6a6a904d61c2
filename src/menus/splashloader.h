#pragma once

#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// Start-up screen: asks the ad manager for a banner (kept hidden), waits 5 seconds and loads
/// the next scene.
class Splashloader final : public platform::Component {
public:
    static constexpr double kSplashSeconds = 5.0;

    std::string Garagename = "GarageName";
    platform::Ref<platform::GameObject> AdsM;

    void start() override;

private:
    platform::Routine splash();
};

} // namespace game
