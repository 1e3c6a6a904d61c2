#include "platform/render/gl/shadow_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/instance_drawer.h"
#include "platform/render/gl/render_stats.h"
#include "platform/render/gl/shaders.h"
#include "platform/scene/transform.h"

namespace platform::gl {

namespace {

/// Shadowed square around the point the camera looks at, half a side in metres: tight enough
/// for a few centimetres a texel, wide enough for a bus and what stands beside it.
constexpr float kShadowMinRadius = 14.0f, kShadowMaxRadius = 30.0f;
/// Casters up to this far above the shadowed square (lamp posts, buildings) and receivers this
/// far below it; fitting the depth range to them keeps the constant bias at centimetres.
constexpr float kShadowCasterReach = 30.0f, kShadowReceiverDepth = 5.0f;
/// A caster that moved less than this (metres, or radians turned) since the shadow map was drawn
/// is taken as standing still: under a tenth of the finest texel (1.4 cm), where a vehicle at rest
/// still trembles on its springs. Measured against the drawn map, so it never adds up.
constexpr float kKeptCasterSlack = 1e-3f;
/// The same for the shadowed square's own matrix (its depth is not snapped to texels); a
/// ten-thousandth there is under a millimetre.
constexpr float kKeptSquareSlack = 1e-4f;

/// Where the camera looks on the ground (the vehicle, for the chase and top cameras), or a
/// point ahead of it when it looks at the sky.
Vec3 lookPoint(const Camera& cam, float distance)
{
    const Vec3 eye = cam.transform().position();
    const Vec3 f = cam.transform().forward();
    if (f.y < -0.05f) {
        const float t = eye.y / -f.y;
        if (t < distance) return eye + f * t;
    }
    Vec3 flat{f.x, 0.0f, f.z};
    if (glm::length(flat) < 1e-3f) flat = {0, 0, 1};
    return eye + glm::normalize(flat) * (distance * 0.3f);
}

bool nearlyEqual(const Mat4& a, const Mat4& b, float slack)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::fabs(a[c][r] - b[c][r]) > slack) return false;
    return true;
}

/// The casters of `a` stand where those of `b` did, give or take kKeptCasterSlack.
bool sameCasters(const BatchList& a, const BatchList& b)
{
    if (a.models.size() != b.models.size() || a.batches.size() != b.batches.size()) return false;
    for (std::size_t i = 0; i < a.models.size(); ++i)
        if (!nearlyEqual(a.models[i], b.models[i], kKeptCasterSlack)) return false;
    for (std::size_t i = 0; i < a.batches.size(); ++i) {
        const DrawBatch &x = a.batches[i], &y = b.batches[i];
        if (x.mesh != y.mesh || x.mirrored != y.mirrored || x.first != y.first || x.count != y.count) return false;
    }
    return true;
}

} // namespace

ShadowPass::~ShadowPass()
{
    if (mFbo) glDeleteFramebuffers(1, &mFbo);
    if (mTexture) glDeleteTextures(1, &mTexture);
}

bool ShadowPass::init(std::string& error) { return mProgram.build(shaders::kShadowVertex, shaders::kShadowFragment, error); }

bool ShadowPass::outsideSquare(const DrawBatch& b, const Mat4& shadowViewProj)
{
    constexpr float kMargin = 0.25f; // metres: the look-up's step out along the normal
    Vec3 lo{1e9f}, hi{-1e9f};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{i & 1 ? b.hi.x + kMargin : b.lo.x - kMargin, i & 2 ? b.hi.y + kMargin : b.lo.y - kMargin,
                          i & 4 ? b.hi.z + kMargin : b.lo.z - kMargin};
        const Vec3 c = Vec3(shadowViewProj * Vec4(corner, 1.0f));
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return lo.x > 1.0f || hi.x < -1.0f || lo.y > 1.0f || hi.y < -1.0f || lo.z > 1.0f;
}

void ShadowPass::ensureMap(int size)
{
    if (mSize == size) return;
    mKept.size = 0;
    if (mFbo) glDeleteFramebuffers(1, &mFbo);
    if (mTexture) glDeleteTextures(1, &mTexture);
    mSize = size;
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // Unsigned ints: the one upload type OpenGL ES allows for a 24-bit depth texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &mFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mTexture, 0);
    const GLenum none = GL_NONE; // glDrawBuffer is desktop-only
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

void ShadowPass::fit(const std::vector<MeshRenderer*>& renderers, Vec3 sunDirection, const Camera& cam, float distance, int size,
                     InstanceDrawer& drawer, RenderStats& stats)
{
    if (mFrame.valid) return;
    mFrame.viewProj = draw(renderers, sunDirection, cam, distance, size, mFrame.texelMetres, drawer, stats);
    mFrame.valid = true;
}

Mat4 ShadowPass::draw(const std::vector<MeshRenderer*>& renderers, Vec3 sunDirection, const Camera& cam, float distance, int size,
                      float& texelMetres, InstanceDrawer& drawer, RenderStats& stats)
{
    ensureMap(size);
    const float radius = std::clamp(distance * 0.4f, kShadowMinRadius, kShadowMaxRadius);
    const Vec3 center = lookPoint(cam, distance);
    const Vec3 up = std::fabs(sunDirection.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 lightView = glm::lookAtLH(Vec3(0.0f), sunDirection, up);
    Vec3 c = Vec3(lightView * Vec4(center, 1.0f));
    // Snap to whole texels so the shadows do not crawl as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(size);
    texelMetres = texel;
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Depth along the sun: the square's own tilt, casters above it, receivers just below.
    const float tilt = radius * std::sqrt(std::max(0.0f, 1.0f - sunDirection.y * sunDirection.y));
    const float nearPlane = c.z - tilt - kShadowCasterReach, farPlane = c.z + tilt + kShadowReceiverDepth;
    const Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, nearPlane, farPlane);
    const Mat4 viewProj = proj * lightView;

    buildBatches(renderers, Frustum::fromMatrix(viewProj), center, 1e9f, true, mBatches);
    stats.shadowMapSize = size;
    // Nothing that casts moved and the square stayed put: the map from before still holds.
    if (mKept.size == size && nearlyEqual(mKept.viewProj, viewProj, kKeptSquareSlack) && sameCasters(mBatches, mKept.casters))
        return mKept.viewProj; // the lookups must match what the map holds

    mKept.size = size;
    mKept.viewProj = viewProj;
    mKept.casters = mBatches;
    ++stats.shadowRedraws;
    drawer.upload(mBatches.models);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE); // thin parts (roofs, signs) must cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    mProgram.use();
    glUniformMatrix4fv(mProgram.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    for (const DrawBatch& b : mBatches.batches) drawer.draw(b, stats.shadowDrawCalls);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Texture coordinates: clip space to 0..1 is done in the shader.
    return viewProj;
}

} // namespace platform::gl
