#pragma once

namespace platform {
class Scene;
}

namespace scenes {

void buildMapChoose(platform::Scene& scene);

} // namespace scenes
