#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"

namespace game {

class CarController;

/// The vehicle's engine loop, its pitch following the revs, and the crash sound on hard
/// collisions. Also holds the reverse warning source that the input component plays.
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
    void update() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    /// Engine pitch for revs 0..1.
    float pitchFor(float revs) const;
};

} // namespace game
