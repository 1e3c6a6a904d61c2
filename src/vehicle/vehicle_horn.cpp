/*
 * Assigns the clip before playing, because the source plays whichever clip it holds.
 */
#include "vehicle/vehicle_horn.h"

namespace game {

void VehicleHorn::playClip(const platform::ClipPtr& clip)
{
    hornSource->clip = clip;
    hornSource->play();
}

} // namespace game
