#pragma once

#include "platform/scene/scene.h"

namespace scenes::art {

/// The vehicle choice's junction: textured grass, two crossing roads with lane lines, stop
/// lines and a zebra crossing, kerbs and raised pavements, town blocks with windows, trees and
/// street lamps (lit at night), a skyline and hills in the fog.
void buildJunction(platform::Scene& scene, bool night);

/// The main menu's car park: asphalt with bays, a kerb and pavement, a row of buildings behind,
/// trees and lamps, a skyline in the fog.
void buildMenuCarPark(platform::Scene& scene, bool night);

/// Fog that gives a menu scene its depth, in the look's own colour.
void menuFog(platform::Scene& scene);

} // namespace scenes::art
