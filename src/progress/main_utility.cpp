#include "progress/main_utility.h"

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen.h"
#include "platform/store/saved_store.h"
#include "progress/save_keys.h"

namespace game {

using platform::Ref;

void MainUtility::start()
{
    screen().setResolution(xx, yy, true);
    Ref<platform::GameObject> mainCamera = scene().findWithTag("MainCamera");
    Ref<platform::Camera> camera = mainCamera->getComponent<platform::Camera>();
    camera->setAspect(kAspect);

    auto& s = store();
    if (s.getInt(keys::kFirstRun) == keys::kYes) return;
    s.setInt(keys::kFirstRun, keys::kYes);
    s.setInt("CarLevelNum", 1);
    s.setInt("BusLevelNum", 1);
    s.setInt("TruckLevelNum", 1);
    s.setInt(keys::kAmbientSound, keys::kYes);
    s.setInt(keys::kSea, keys::kYes);
    s.setInt("Car0", keys::kYes);
    s.setInt("Bus0", keys::kYes);
    s.setInt("Truck0", keys::kYes);
    s.setInt(keys::kCoins, startingScore);
}

void MainUtility::update()
{
    if (!engine().devMode()) return;
    if (input().getKeyDown(platform::Key::H)) {
        store().deleteAll();
        log().info("MainUtility: every saved key deleted (developer shortcut H)");
    }
    if (input().getKeyDown(platform::Key::E)) store().setInt(keys::kCoins, store().getInt(keys::kCoins) + kDevCoins);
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
