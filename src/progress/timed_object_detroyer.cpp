/*
 * Removes its own object once destroyTime has passed, by a routine begun in start().
 */
#include "progress/timed_object_detroyer.h"

#include "platform/engine.h"

namespace game {

void TimedObjectDetroyer::start() { startRoutine(removeLater()); }

platform::Routine TimedObjectDetroyer::removeLater()
{
    co_await platform::wait(destroyTime);
    scene().destroy(gameObject());
}

} // namespace game
