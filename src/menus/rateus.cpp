/*
 * Opens the store URL from the engine settings through the application.
 */
#include "menus/rateus.h"

#include "platform/application.h"
#include "platform/engine.h"

namespace game {

void Rateus::Rate() { app().openURL(engine().settings().storeUrl()); }

} // namespace game
