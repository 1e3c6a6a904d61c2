#include "progress/main_utility.h"

#include "game/first_run.h"
#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen.h"
#include "platform/store/saved_store.h"

namespace game {

using platform::Ref;

void MainUtility::start()
{
    // The main camera keeps the aspect of its viewport: a forced 16:9 would squash the picture
    // on a display of another shape.
    screen().setResolution(xx, yy, true);

    writeFirstRunDefaults(store(), startingScore);
}

void MainUtility::update()
{
    if (!engine().devMode()) return;
    if (input().getKeyDown(platform::Key::H)) {
        store().deleteAll();
        log().info("MainUtility: every saved key deleted (developer shortcut H)");
    }
    // Held at the top of the int range, as a level award is: a wrapped sum would be a debt.
    if (input().getKeyDown(platform::Key::E)) store().setInt(keys::kCoins, addCoins(store().getInt(keys::kCoins), kDevCoins));
}

void MainUtility::SetTrue(Ref<platform::GameObject> target) { target->setActive(true); }

void MainUtility::SetFalse(Ref<platform::GameObject> target) { target->setActive(false); }

void MainUtility::ToggleObject(Ref<platform::GameObject> target) { target->setActive(!target->activeSelf()); }

void MainUtility::LoadLevel(const std::string& name)
{
    Loading->setActive(true);
    scenes().loadScene(name);
}

void MainUtility::OpenURL(const std::string& val) { app().openURL(val); }

void MainUtility::Exit() { app().quit(); }

} // namespace game
