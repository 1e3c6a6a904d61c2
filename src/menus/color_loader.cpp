/*
 * Paints the body once at start; a saved number outside the palette or the `Colors` list returns
 * early, leaving the material as built and never asking for it.
 */
#include "menus/color_loader.h"

#include "game/saved_keys.h"
#include "platform/store/saved_store.h"

namespace game {

void ColorLoader::start()
{
    const int paint = readInt(store(), keys::paint(vehicleType, CarID));
    if (paint < 0 || paint >= kPaletteSize || paint >= static_cast<int>(Colors.size())) return;
    material().color = Colors[static_cast<std::size_t>(paint)];
}

platform::Material& ColorLoader::material() const
{
    if (!mat) throw platform::MissingReference("ColorLoader has no body material");
    return *mat;
}

} // namespace game
