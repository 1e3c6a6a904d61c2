/*
 * Disables the truck's CarAudio on start if the garage is the active scene.
 */
#include "vehicle/trucklight.h"

#include "platform/engine.h"
#include "vehicle/car_audio.h"

namespace game {

void trucklight::start()
{
    if (scenes().activeSceneName() == kTruckGarage)
        platform::Ref<CarAudio>(gameObject().getComponent<CarAudio>())->setEnabled(false);
}

} // namespace game
