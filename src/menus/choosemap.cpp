/*
 * Raises the loading panel and saves the map style before asking for the scene, so the choice is
 * stored before the scene changes.
 */
#include "menus/choosemap.h"

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/saved_store.h"

namespace game {

void Choosemap::LoadNewMap()
{
    Loading->setActive(true);
    store().setInt(keys::kMapstyle, saved(MapStyle::New));
    scenes().loadScene(MapNew);
}

void Choosemap::LoadOldMap()
{
    Loading->setActive(true);
    store().setInt(keys::kMapstyle, saved(MapStyle::Old));
    scenes().loadScene(MapOld);
}

} // namespace game
