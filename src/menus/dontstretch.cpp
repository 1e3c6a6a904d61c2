/*
 * Sets the resolution to the size the screen already reports, with the last argument true.
 */
#include "menus/dontstretch.h"

#include "platform/screen.h"

namespace game {

void dontstretch::start() { screen().setResolution(screen().width(), screen().height(), true); }

} // namespace game
