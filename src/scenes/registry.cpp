#include "scenes/registry.h"

#include "platform/engine.h"
#include "scenes/demo_scene.h"
#include "scenes/menu_scenes.h"

namespace scenes {

void registerScenes(platform::Engine& engine)
{
    auto& sm = engine.scenes();
    sm.registerScene("MapChoose", buildMapChoose);
    sm.registerScene("RenderDemo", buildRenderDemo);
}

} // namespace scenes
