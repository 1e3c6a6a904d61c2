#pragma once

#include <string>

#include "platform/math.h"
#include "platform/render/gl/gl_resources.h"

namespace platform {
class Camera;
struct RenderSettings;
} // namespace platform

namespace platform::gl {

struct RenderStats;

/// The colours of one camera's sky, and how much of the ambient light it lends the scene.
struct SkyLook {
    Vec3 horizon, zenith, ground;
    float ambientScale;
    float stars;
};
/// From the skybox material and the fog (the horizon takes the fog's colour); `sunPresent`
/// false or a night look caps the ambient and lights the stars.
SkyLook skyLook(const RenderSettings& rs, const Camera& cam, bool sunPresent);

/// The sky drawn as one full-view triangle behind everything drawn so far: only where the depth
/// is still clear.
class SkyPass {
public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    bool init(std::string& error);
    void draw(const Camera& cam, const SkyLook& look, Vec3 sunDirection, Vec3 sunColor, float exposure, double time,
              RenderStats& stats);

private:
    Program mDay, mNight;
    unsigned mEmptyVao = 0;
};

} // namespace platform::gl
