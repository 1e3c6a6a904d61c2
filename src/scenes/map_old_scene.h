#pragma once

namespace platform {
class Scene;
}

namespace scenes {

/// "MapOld": the old town to walk on foot (touch pads, or keyboard and mouse) or to fly over.
void buildMapOld(platform::Scene& scene);

} // namespace scenes
