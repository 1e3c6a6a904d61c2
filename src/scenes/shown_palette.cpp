/*
 * Copies the shown vehicle's palette to the picker and swatches when the index changes.
 */
#include "scenes/shown_palette.h"

namespace scenes {

void ShownPalette::update()
{
    const int n = shown ? shown() : 0;
    // An index outside `palettes` leaves the last palette standing.
    if (n == mApplied || n < 0 || n >= static_cast<int>(palettes.size())) return;
    mApplied = n;
    const auto& palette = palettes[static_cast<std::size_t>(n)];
    if (picker) picker->Colors.assign(palette.begin(), palette.end());
    for (std::size_t i = 0; i < swatches.size() && i < palette.size(); ++i)
        if (swatches[i]) swatches[i]->color = palette[i];
}

} // namespace scenes
