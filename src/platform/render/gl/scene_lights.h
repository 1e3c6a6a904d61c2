#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/gl/shaders.h"

namespace platform {
class Light;
} // namespace platform

namespace platform::gl {

/// The same gamma 2 the shaders decode albedo with, so a light and a surface of one colour match.
Vec3 linear(const Color& c);

/// The brightest directional light.
struct SunLight {
    bool present = false;
    Vec3 direction{0, -1, 0};
    Vec3 color{0.0f};
};
SunLight findSun(const std::vector<Light*>& lights);

/// The point and spot lights one camera's pixels add up, nearest first.
struct LocalLights {
    int count = 0;
    Vec4 pos[shaders::kMaxLights];
    Vec4 color[shaders::kMaxLights];
    Vec4 dir[shaders::kMaxLights];
};
/// Those that reach within `maxDistance` of `eye`, at most shaders::kMaxLights.
LocalLights pickLights(const std::vector<Light*>& lights, Vec3 eye, float maxDistance);

/// Point and spot lights each pixel adds up, by quality level: a software rasteriser pays for
/// every one on every pixel.
int lightBudget(bool software, int level);

} // namespace platform::gl
