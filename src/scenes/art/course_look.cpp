#include "scenes/art/course_look.h"

#include "scenes/art/palette.h"
#include "scenes/art/textures.h"

namespace scenes::art {

void dressCourseLook(CourseLook& look, platform::Engine& engine)
{
    look.asphalt->color = platform::Color::white();
    look.asphalt->mainTexture = ground(engine, GroundKind::Asphalt);
    look.grass->color = platform::Color::white();
    look.grass->mainTexture = ground(engine, GroundKind::Grass);
    look.concrete->color = platform::Color::white();
    look.concrete->mainTexture = ground(engine, GroundKind::Concrete);
    look.cone->color = palette::kCone;
    look.barrier->color = palette::kBarrier;
    look.kerb->color = palette::kBand;
    look.paint->color = palette::kLineWhite;
    // The target bay glows in the colour the level controller gives it (white, green inside).
    look.place->unlit = true;
}

} // namespace scenes::art
