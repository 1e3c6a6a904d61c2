#pragma once

#include "platform/render/material.h"

namespace scenes::art {

/// The game's mark: a gold tile with a bold dark "P" over three bay lines, drawn from distance
/// fields (smooth edges at any size the splash shows it), clear black round the tile.
platform::TexturePtr makeGameMark(int size);

/// A white ring of `thickness` (share of the radius), transparent inside and out: tinted and
/// filled radially, a countdown ring.
platform::TexturePtr makeRing(int size, float thickness);

} // namespace scenes::art
