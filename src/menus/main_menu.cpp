/*
 * Activates the loading object before requesting the scene by name; Exit quits the application.
 */
#include "menus/main_menu.h"

#include "platform/application.h"
#include "platform/scene/scene_manager.h"

namespace game {

void MainMenu::LoadLevel(const std::string& name)
{
    Loading->setActive(true);
    scenes().loadScene(name);
}

void MainMenu::Exit() { app().quit(); }

} // namespace game
