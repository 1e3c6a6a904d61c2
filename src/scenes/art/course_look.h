#pragma once

#include "scenes/level_course.h"

namespace platform {
class Engine;
}

namespace scenes::art {

/// Paints a course's shared materials from the palette and gives the ground its generated
/// textures; `night` lights the windows of the surroundings.
void dressCourseLook(CourseLook& look, platform::Engine& engine);

} // namespace scenes::art
