/*
 * Looks up the saved quality in a table each frame; a quality without an entry leaves both far
 * planes untouched.
 */
#include "menus/camerafar.h"

#include "game/saved_keys.h"
#include "menus/quality_table.h"
#include "platform/store/saved_store.h"

namespace game {

void camerafar::update()
{
    const auto distances = qualityDistances(store().getInt(keys::kQuality));
    if (!distances) return;
    maincamera->farClipPlane = distances->farClip;
    animcamera->farClipPlane = distances->farClip;
}

} // namespace game
