#include "menus/choosemap.h"

#include "platform/scene/scene_manager.h"
#include "platform/store/saved_store.h"
#include "progress/save_keys.h"

namespace game {

void Choosemap::LoadNewMap()
{
    Loading->setActive(true);
    store().setInt(keys::kMapstyle, 0);
    scenes().loadScene(MapNew);
}

void Choosemap::LoadOldMap()
{
    Loading->setActive(true);
    store().setInt(keys::kMapstyle, 1);
    scenes().loadScene(MapOld);
}

} // namespace game
