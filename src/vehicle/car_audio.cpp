/*
 * Loops the engine sound at a pitch that follows the controller's revs every frame, and plays the
 * crash sound on hard collisions outside the garage. start() has to find the controller and create
 * the source before update() uses them.
 */
#include "vehicle/car_audio.h"

#include <algorithm>

#include "platform/engine.h"
#include "vehicle/car_controller.h"

namespace game {

namespace {
float ULerp(float from, float to, float t) { return (1.0f - t) * from + t * to; }
} // namespace

void CarAudio::start()
{
    m_CarController = gameObject().getComponent<CarController>();
    gameObject().addComponent<platform::AudioSource>();
    audioSource = gameObject().getComponent<platform::AudioSource>();
    audioSource->clip = EngineSound;
    audioSource->loop = true;
    audioSource->play();
    isGarage = scenes().activeSceneName().find("Garage") != std::string::npos;
}

// With the default range of 1 to 6, revs of 0.5 give 3.5. The cap applies before pitchMultiplier,
// so a multiplier above 1 can still exceed PitchMax.
float CarAudio::pitchFor(float revs) const { return std::min(ULerp(PitchMin, PitchMax, revs), PitchMax) * pitchMultiplier; }

void CarAudio::update()
{
    const float revs = m_CarController->Revs;
    audioSource->setPitch(pitchFor(revs));
}

void CarAudio::onCollisionEnter(const platform::Collision& collision)
{
    if (glm::length(collision.relativeVelocity) > crashVelocity && !crashSound->isPlaying() && !isGarage)
        crashSound->play();
}

} // namespace game
