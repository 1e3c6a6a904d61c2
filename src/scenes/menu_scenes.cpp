#include "scenes/menu_scenes.h"

#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "progress/main_utility.h"

namespace scenes {

void buildMapChoose(platform::Scene& scene)
{
    auto& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<platform::Camera>();

    auto& menu = scene.createObject("MainUtility");
    menu.addComponent<game::MainUtility>();
}

} // namespace scenes
