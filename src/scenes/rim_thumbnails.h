#pragma once

#include "platform/render/material.h"

namespace scenes {

/// A face-on picture (`size` pixels square) of rim design `design` in its colour inside a dark
/// tyre: the rim model itself, its triangles drawn nearest first and shaded by a light from the
/// upper left, so the garage's rim buttons show the rims the car will wear.
platform::TexturePtr rimThumbnail(int design, int size);

} // namespace scenes
