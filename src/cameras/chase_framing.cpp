/*
 * Lifts the chase camera and moves its pivot forward near the place, working from the values saved
 * in start() so changes never add up.
 */
#include "cameras/chase_framing.h"

namespace game {

using platform::Vec3;

void ChaseFraming::start()
{
    if (!chase) return;
    mBaseHeight = chase->height;
    mBaseOffset = chase->offset;
}

void ChaseFraming::update()
{
    if (!chase || !place || !chase->target) return;
    Vec3 gap = place->position() - chase->target->position();
    gap.y = 0.0f;
    const float from = kFrom * chase->distance, full = kFull * chase->distance;
    // At chase distance 10, a gap of 13 gives 0.5.
    mCloseness = 1.0f - platform::inverseLerp(full, from, glm::length(gap));
    chase->height = mBaseHeight + kLift * chase->distance * mCloseness;
    chase->offset = mBaseOffset + Vec3(0.0f, 0.0f, kLookAhead * chase->distance * mCloseness);
}

} // namespace game
