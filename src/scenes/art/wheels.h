#pragma once

#include "platform/render/mesh.h"

namespace scenes::art {

/// The four rim designs the garage sells (0 is the standard one), axle along x, filling the
/// tyre's bead; `heavy` gives a truck's steel disc with lug bolts instead.
platform::MeshPtr rim(int design, float tyreRadius, float tyreWidth, bool heavy);

} // namespace scenes::art
