#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"

namespace game {

class CarController;

/// Engine sound of the vehicle. For now only its start-up: the looping engine source that the
/// gearbox turns down while it shifts, and the reverse warning source the controller copies.
/// Pitch from the revs and the crash sound come with the vehicle sounds.
class CarAudio : public platform::Component {
public:
    platform::ClipPtr EngineSound;
    platform::Ref<platform::AudioSource> reverseAlarm;
    float pitchMultiplier = 1.0f;
    float PitchMin = 1.0f;
    float PitchMax = 6.0f;
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<CarController> m_CarController;
    float crashVelocity = 10.0f;
    platform::Ref<platform::AudioSource> crashSound;
    bool isGarage = false;

    void start() override;
};

} // namespace game
