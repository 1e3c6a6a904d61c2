/*
 * Copies four detail settings, looked up by the saved quality, onto the terrain once at start. A
 * quality without an entry leaves the terrain's own values in place.
 */
#include "menus/terrainsettings.h"

#include "game/saved_keys.h"
#include "menus/quality_table.h"
#include "platform/store/saved_store.h"

namespace game {

void terrainsettings::start()
{
    const auto distances = qualityDistances(store().getInt(keys::kQuality));
    if (!distances) return;
    platform::Terrain& terrain = *mainterrain;
    terrain.heightmapPixelError = distances->heightmapPixelError;
    terrain.basemapDistance = distances->basemapDistance;
    terrain.treeDistance = distances->treeDistance;
    terrain.detailObjectDistance = distances->detailObjectDistance;
}

} // namespace game
