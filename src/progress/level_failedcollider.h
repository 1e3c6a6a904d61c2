#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "progress/parking_manager.h"

namespace game {

/// The out-of-terrain volume: anything that enters it ends the run with the out-of-terrain
/// panel, the vehicle frozen and the lost sound. It reports to the level controller, which
/// decides: a run that has already ended shows nothing more. The level clock keeps running.
class LevelFailedcollider final : public platform::Component {
public:
    platform::Ref<platform::GameObject> Outofterrain;
    platform::Ref<platform::GameObject> TimerCountMen;
    platform::Ref<platform::GameObject> pause;
    platform::Ref<platform::GameObject> AdsM;
    platform::Ref<platform::AudioSource> AlarmSound;
    platform::ClipPtr clipLost;
    /// The level controller, found at start-up when the scene has not set it.
    platform::Ref<ParkingManager> manager;

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
};

} // namespace game
