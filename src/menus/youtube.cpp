/*
 * Passes the channel address from the engine settings to the application to open.
 */
#include "menus/youtube.h"

#include "platform/application.h"
#include "platform/engine.h"

namespace game {

void youtube::subscribe() { app().openURL(engine().settings().channelUrl); }

} // namespace game
