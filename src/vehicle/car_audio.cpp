#include "vehicle/car_audio.h"

#include "platform/engine.h"
#include "vehicle/car_controller.h"

namespace game {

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

} // namespace game
