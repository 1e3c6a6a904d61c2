/*
 * Works out one camera's sky colours and ambient strength from the render settings, then draws
 * that sky as a single triangle. skyLook touches no GL state, so its result can also feed the
 * scene's lighting before draw takes it. init must succeed before draw, which picks one of the two
 * programs by the look's stars value. draw leaves depth testing as the caller set it, and ends
 * with depth writes and face culling switched on whatever they were before.
 */
#include "platform/render/gl/sky_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/render_stats.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/render_settings.h"
#include "platform/scene/transform.h"

namespace platform::gl {

namespace {
Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
float luminance(Vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
} // namespace

SkyLook skyLook(const RenderSettings& rs, const Camera& cam, bool sunPresent)
{
    SkyLook s;
    Vec3 horizon = rgb(cam.backgroundColor);
    Vec3 zenith = horizon * 0.7f;
    // Negative means not given: a material's own "_AmbientScale" of zero or more skips both the
    // derived value and the night cap below.
    float ambientScale = -1.0f;
    if (rs.skybox) {
        horizon = rgb(rs.skybox->color);
        auto top = rs.skybox->vectors.find("_Top");
        zenith = top != rs.skybox->vectors.end() ? Vec3(top->second) : Vec3(horizon.r * 0.45f, horizon.g * 0.62f, horizon.b * 0.95f);
        if (auto a = rs.skybox->floats.find("_AmbientScale"); a != rs.skybox->floats.end()) ambientScale = a->second;
    }
    // The horizon takes the fog colour, so far geometry melts into the sky.
    if (rs.fog) horizon = rgb(rs.fogColor);
    // Measured after the fog has replaced the horizon, so fog brightens or darkens the ambient
    // too. A brightest luminance of 0.4 gives 0.5 by day, but 0.35 at night or without a sun.
    const float lum = std::max(luminance(horizon), luminance(zenith));
    if (ambientScale < 0.0f) {
        ambientScale = std::clamp(lum * 1.25f, 0.14f, 1.0f);
        if (rs.night || !sunPresent) ambientScale = std::min(ambientScale, 0.35f);
    }
    s.horizon = horizon;
    s.zenith = zenith;
    s.ground = horizon * 0.55f;
    s.ambientScale = ambientScale;
    s.stars = (rs.night || (!sunPresent && lum < 0.12f)) ? 1.0f : 0.0f;
    return s;
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &mEmptyVao); }

bool SkyPass::init(std::string& error)
{
    if (!mDay.build(shaders::kSkyVertex, shaders::kSkyFragment, error, "#define STARS 0\n")) return false;
    if (!mNight.build(shaders::kSkyVertex, shaders::kSkyFragment, error, "#define STARS 1\n")) return false;
    glGenVertexArrays(1, &mEmptyVao);
    return true;
}

void SkyPass::draw(const Camera& cam, const SkyLook& look, Vec3 sunDirection, Vec3 sunColor, float exposure, double time,
                   RenderStats& stats)
{
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    Program& sky = look.stars > 0.0f ? mNight : mDay;
    sky.use();
    // Half the view's height at distance one: a 60 degree field of view gives about 0.577. Scaling
    // right and up by it makes forward plus or minus both reach the view's corners.
    const float tanY = std::tan(cam.fieldOfView * 0.5f * kDegToRad);
    const Vec3 right = cam.transform().right() * tanY * cam.aspect();
    const Vec3 upv = cam.transform().up() * tanY;
    const Vec3 fwd = cam.transform().forward();
    glUniform3fv(sky.uniform("uRight"), 1, glm::value_ptr(right));
    glUniform3fv(sky.uniform("uUp"), 1, glm::value_ptr(upv));
    glUniform3fv(sky.uniform("uForward"), 1, glm::value_ptr(fwd));
    glUniform3fv(sky.uniform("uHorizon"), 1, glm::value_ptr(look.horizon));
    glUniform3fv(sky.uniform("uZenith"), 1, glm::value_ptr(look.zenith));
    glUniform3fv(sky.uniform("uGround"), 1, glm::value_ptr(look.ground));
    glUniform3fv(sky.uniform("uSunDir"), 1, glm::value_ptr(sunDirection));
    glUniform3fv(sky.uniform("uSunColor"), 1, glm::value_ptr(sunColor));
    glUniform1f(sky.uniform("uExposure"), exposure);
    // Wrapped while still a double, as a large float would lose the fractions of a second; 7205.5
    // becomes 5.5.
    glUniform1f(sky.uniform("uTime"), static_cast<float>(std::fmod(time, 3600.0)));
    // Core profiles refuse to draw without a vertex array bound, even one that has no attributes.
    glBindVertexArray(mEmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.sceneDrawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

} // namespace platform::gl
