/*
 * Looks up the tagged vehicle on every press instead of caching it, then switches its trucklight's
 * nightLights object.
 */
#include "vehicle/lights_on.h"

#include "platform/engine.h"
#include "vehicle/trucklight.h"

namespace game {

void LightsOn::setLights(bool on)
{
    const platform::Ref<platform::GameObject> player(scene().findWithTag("Player"));
    const platform::Ref<trucklight> lights(player->getComponent<trucklight>());
    lights->nightLights->setActive(on);
}

} // namespace game
