/*
 * Saves a paint number under the selected vehicle's key, then recolours the model on show through
 * its `ColorLoader`.
 */
#include "menus/color_picker.h"

#include "game/saved_keys.h"
#include "menus/color_loader.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/saved_store.h"

namespace game {

void ColorPicker::SetColor(int id)
{
    if (id < 0 || id >= static_cast<int>(Colors.size())) return;
    const KindKey chosen = keys::chosenVehicle(vehicleType);
    // A kind without a selection key has no vehicle to store paint for, so neither the save nor
    // the model changes.
    if (!chosen) return;
    writeInt(store(), keys::paint(vehicleType, store().getInt(*chosen)), id);

    platform::Ref<platform::GameObject> shown = scene().findWithTag("Player");
    platform::Ref<ColorLoader> loader = shown->getComponentInChildren<ColorLoader>();
    loader->material().color = Colors[static_cast<std::size_t>(id)];
}

} // namespace game
