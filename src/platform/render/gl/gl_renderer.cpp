#include "platform/render/gl/gl_renderer.h"

#include "platform/render/gl/gl_api.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/fill_probe.h"
#include "platform/render/gl/font_cache.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/gl/gl_ui.h"
#include "platform/render/gl/scene_batches.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scale_governor.h"
#include "platform/strings.h"

namespace platform::gl {

namespace {
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
/// Debian's fonts-material-design-icons-iconfont: the HUD's and menus' icons.
constexpr const char* kFontIcons = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// The same gamma 2 the shaders decode albedo with, so a light and a surface of one colour match.
Vec3 linear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }
Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
float luminance(Vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

/// Exposure before the tone curve: a touch over one by day, more at night so lamps and
/// headlights carry the picture.
constexpr float kDayExposure = 1.1f, kNightExposure = 1.6f;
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
/// Receivers look up their shadow this many texels out along their normal.
constexpr float kShadowNormalOffsetTexels = 1.5f;
/// Frames between sweeps for buffers and pictures nobody uses any more.
constexpr unsigned kCollectFrames = 120;
/// Widest anisotropic filter asked of a GPU for the ground.
constexpr float kGroundAnisotropy = 8.0f;

/// Share of the window's width and height the 3D view is drawn at before it is scaled up. A
/// software rasteriser pays for every pixel, so there the view is drawn smaller at the lower
/// levels; a GPU draws every level at full size.
float renderScale(bool software, int level)
{
    if (!software) return 1.0f;
    static constexpr std::array<float, 6> kScale{0.5f, 0.55f, 0.6f, 0.6f, 0.85f, 1.0f};
    return kScale[static_cast<std::size_t>(std::clamp(level, 0, 5))];
}

/// Point and spot lights each pixel adds up, by quality level: a software rasteriser pays for
/// every one on every pixel.
int lightBudget(bool software, int level)
{
    static constexpr std::array<int, 6> kSoftware{0, 2, 2, 2, 4, 4};
    static constexpr std::array<int, 6> kGpu{2, 4, 4, 8, 8, 16};
    return (software ? kSoftware : kGpu)[static_cast<std::size_t>(std::clamp(level, 0, 5))];
}

/// Every feature the scene shaders have, and none: built at start so a shader that does not
/// compile fails there, not in the middle of a level.
constexpr shaders::SceneVariant kRichestScene{4, -1, true, false, true, true, true, true};
constexpr shaders::SceneVariant kPlainestScene{0, 0, false, true, false, false};

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool texture = false;

    void release()
    {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color && texture) glDeleteTextures(1, &color);
        if (color && !texture) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        *this = {};
    }

    /// `asTexture`: a single-sampled picture that can be read as a texture; `withDepth`: a depth
    /// buffer to draw a scene into (a software rasteriser copies and scales only into pictures
    /// without one on its fast path).
    void make(int w, int h, int s, bool asTexture, bool withDepth = true)
    {
        release();
        width = w;
        height = h;
        samples = s;
        texture = asTexture;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (asTexture) {
            glGenTextures(1, &color);
            glBindTexture(GL_TEXTURE_2D, color);
            allocatePicture(w, h, GL_LINEAR);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        } else {
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        if (!withDepth) return;
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (asTexture) glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        else glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
};

struct Viewport {
    int x = 0, y = 0, w = 1, h = 1;
};

/// The picture of an inset camera that is not drawn every frame.
struct InsetPicture {
    Target target;
    unsigned drawnFrame = 0, shownFrame = 0;
};

struct SunLight {
    bool present = false;
    Vec3 direction{0, -1, 0};
    Vec3 color{0.0f};
};

struct LocalLights {
    int count = 0;
    Vec4 pos[shaders::kMaxLights];
    Vec4 color[shaders::kMaxLights];
    Vec4 dir[shaders::kMaxLights];
};
} // namespace

struct Renderer::Impl {
    Log& log;
    struct SceneProgram {
        Program program;
        unsigned stamp = 0; // the camera whose uniforms it holds
    };
    std::map<int, std::unique_ptr<SceneProgram>> scenePrograms;
    unsigned cameraStamp = 0;
    struct {
        bool valid = false;
        Mat4 viewProj{1.0f};
        float texelMetres = 0.0f;
    } frameShadow;
    Program shadow, skyDay, skyNight, upscale;
    FontCache fonts;
    MeshCache meshes;
    TextureCache textures;
    FillProbe fillProbe;
    UiPainter ui{fonts, textures};
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    Target msaa, scaled, resolved;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    GLuint emptyVao = 0, windowQuad = 0, windowQuadBuffer = 0, whiteTex = 0;
    int maxSamples = 0;
    bool software = false;
    RenderStats stats;
    BatchList batches, shadowBatches;
    std::map<const Camera*, InsetPicture> insets;
    struct {
        int size = 0;
        Mat4 viewProj{0.0f};
        BatchList casters; // holds the meshes, so a pointer seen again is the same mesh
    } keptShadow; // what the shadow map now holds
    std::optional<ScaleGovernor> governor;
    struct {
        int level = -1, width = 0, height = 0;
        float scale = 0.0f;
    } governed; // what the governor's steps were judged at
    unsigned frame = 0;

    explicit Impl(Log& l) : log(l) {}
    ~Impl()
    {
        msaa.release();
        scaled.release();
        resolved.release();
        for (auto& [cam, pic] : insets) pic.target.release();
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteTextures(1, &whiteTex);
        glDeleteVertexArrays(1, &windowQuad);
        glDeleteBuffers(1, &windowQuadBuffer);
    }

    bool init(std::string& error)
    {
        if (!buildScene(kRichestScene, error) || !buildScene(kPlainestScene, error)) return false;
        if (!shadow.build(shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
        if (!skyDay.build(shaders::kSkyVertex, shaders::kSkyFragment, error, "#define STARS 0\n")) return false;
        if (!skyNight.build(shaders::kSkyVertex, shaders::kSkyFragment, error, "#define STARS 1\n")) return false;
        if (!upscale.build(shaders::kUpscaleVertex, shaders::kUpscaleFragment, error)) return false;
        if (!ui.init(error)) return false;
        fonts.load(kFontRegular, kFontBold, log);
        fonts.loadIcons(kFontIcons, log);
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &emptyVao);
        const std::uint32_t white = 0xFFFFFFFFu;
        glGenTextures(1, &whiteTex);
        glBindTexture(GL_TEXTURE_2D, whiteTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
        // The window as two triangles of one rectangle, corners 0..1.
        static constexpr float kQuad[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
        glGenVertexArrays(1, &windowQuad);
        glBindVertexArray(windowQuad);
        glGenBuffers(1, &windowQuadBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, windowQuadBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const std::string renderer = rendererName();
        software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                   renderer.find("SWR") != std::string::npos || renderer.find("SwiftShader") != std::string::npos;
        textures.configure(software, std::min(maxAnisotropy(), kGroundAnisotropy));
        return true;
    }

    bool buildScene(const shaders::SceneVariant& v, std::string& error)
    {
        auto sp = std::make_unique<SceneProgram>();
        if (!sp->program.build(shaders::kSceneVertex, shaders::kSceneFragment, error, v.defines())) return false;
        scenePrograms[v.key()] = std::move(sp);
        return true;
    }

    /// The scene program of `v`, built the first time it is asked for.
    SceneProgram& sceneProgram(const shaders::SceneVariant& v)
    {
        if (auto it = scenePrograms.find(v.key()); it != scenePrograms.end()) return *it->second;
        std::string error;
        if (!buildScene(v, error)) {
            // The same source built at start; keep drawing with the richest rather than nothing.
            log.error("scene shader variant " + v.defines() + " failed: " + error);
            return *scenePrograms.at(kRichestScene.key());
        }
        return *scenePrograms.at(v.key());
    }

    /// The window-sized target the UI is drawn into, and the 3D view's own targets when the view
    /// is drawn smaller (`sw` × `sh`) or multisampled.
    void ensureTargets(int w, int h, int sw, int sh, int samples)
    {
        // A software rasteriser (Mesa's llvmpipe) pays about three times the frame for any
        // multisampling: never there.
        if (software) samples = 0;
        samples = std::min(samples, maxSamples);
        if (samples < 2) samples = 0;
        const bool smaller = sw != w || sh != h;
        // The window-sized picture needs depth only when the scene is drawn into it.
        if (resolved.width != w || resolved.height != h || (resolved.depth != 0) == smaller) resolved.make(w, h, 0, true, !smaller);
        if (!smaller) {
            if (scaled.fbo) scaled.release();
        } else if (scaled.width != sw || scaled.height != sh) {
            scaled.make(sw, sh, 0, true);
        }
        if (samples == 0) {
            if (msaa.fbo) msaa.release();
        } else if (msaa.width != sw || msaa.height != sh || msaa.samples != samples) {
            msaa.make(sw, sh, samples, false);
        }
        stats.msaaSamples = samples;
    }

    void ensureShadowMap(int size)
    {
        if (shadowSize == size) return;
        keptShadow.size = 0;
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        shadowSize = size;
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        // Unsigned ints: the one upload type OpenGL ES allows for a 24-bit depth texture.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        const GLenum none = GL_NONE; // glDrawBuffer is desktop-only
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }

    void uploadInstances(const std::vector<Mat4>& models)
    {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const std::size_t bytes = std::max<std::size_t>(models.size(), 1) * sizeof(Mat4);
        if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
        // Orphan the old storage so the driver need not wait for the last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        if (!models.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(models.size() * sizeof(Mat4)), models.data());
    }

    void drawBatch(const DrawBatch& b, int& counter)
    {
        GpuMesh& g = meshes.get(b.mesh, instanceBuffer);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        bindInstanceMatrices(b.first * sizeof(Mat4));
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++counter;
    }

    /// The smaller 3D view scaled up over the window-sized target, as one rectangle: a software
    /// rasteriser scales a rectangle of a blue-first picture into another on a fast path, a
    /// fraction of a shaded pass.
    void upscaleView(int w, int h)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, resolved.fbo);
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        upscale.use();
        glUniform1i(upscale.uniform("uView"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scaled.color);
        glBindVertexArray(windowQuad);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }

    static SunLight findSun(const std::vector<Light*>& lights)
    {
        SunLight sun;
        float best = -1.0f;
        for (Light* l : lights) {
            if (l->type != LightType::Directional || l->intensity <= 0.0f || l->intensity <= best) continue;
            best = l->intensity;
            sun.present = true;
            sun.direction = glm::normalize(l->transform().forward());
            sun.color = linear(l->color) * l->intensity;
        }
        return sun;
    }

    static LocalLights pickLights(const std::vector<Light*>& lights, Vec3 eye, float maxDistance)
    {
        struct Candidate {
            Light* light;
            float score;
        };
        std::vector<Candidate> c;
        for (Light* l : lights) {
            if (l->type == LightType::Directional || l->intensity <= 0.0f || l->range <= 0.0f) continue;
            const float d = glm::distance(l->transform().position(), eye) - l->range;
            if (d > maxDistance) continue;
            c.push_back({l, d});
        }
        std::sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
        LocalLights out;
        for (const Candidate& k : c) {
            if (out.count == shaders::kMaxLights) break;
            Light* l = k.light;
            const auto i = static_cast<std::size_t>(out.count++);
            out.pos[i] = Vec4(l->transform().position(), l->range);
            out.color[i] = Vec4(linear(l->color) * l->intensity, l->type == LightType::Spot ? 1.0f : 0.0f);
            const float halfAngle = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad;
            out.dir[i] = Vec4(glm::normalize(l->transform().forward()), std::cos(halfAngle));
        }
        return out;
    }

    /// Where the camera looks on the ground (the vehicle, for the chase and top cameras), or a
    /// point ahead of it when it looks at the sky.
    static Vec3 lookPoint(const Camera& cam, float distance)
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

    /// True when the batch's box lies wholly beside the shadowed square or beyond its far side,
    /// where the look-up fades to fully lit. Widened for the look-up's step out along the normal.
    static bool outsideSquare(const DrawBatch& b, const Mat4& shadowViewProj)
    {
        constexpr float kMargin = 0.25f; // metres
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

    static bool nearlyEqual(const Mat4& a, const Mat4& b, float slack)
    {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                if (std::fabs(a[c][r] - b[c][r]) > slack) return false;
        return true;
    }

    /// The casters of `a` stand where those of `b` did, give or take kKeptCasterSlack.
    static bool sameCasters(const BatchList& a, const BatchList& b)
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

    Mat4 renderShadowMap(const std::vector<MeshRenderer*>& renderers, const SunLight& sun, const Camera& cam, float distance, int size,
                         float& texelMetres)
    {
        ensureShadowMap(size);
        const float radius = std::clamp(distance * 0.4f, kShadowMinRadius, kShadowMaxRadius);
        const Vec3 center = lookPoint(cam, distance);
        const Vec3 up = std::fabs(sun.direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Mat4 lightView = glm::lookAtLH(Vec3(0.0f), sun.direction, up);
        Vec3 c = Vec3(lightView * Vec4(center, 1.0f));
        // Snap to whole texels so the shadows do not crawl as the camera moves.
        const float texel = 2.0f * radius / static_cast<float>(size);
        texelMetres = texel;
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        // Depth along the sun: the square's own tilt, casters above it, receivers just below.
        const float tilt = radius * std::sqrt(std::max(0.0f, 1.0f - sun.direction.y * sun.direction.y));
        const float nearPlane = c.z - tilt - kShadowCasterReach, farPlane = c.z + tilt + kShadowReceiverDepth;
        const Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, nearPlane, farPlane);
        const Mat4 viewProj = proj * lightView;

        buildBatches(renderers, Frustum::fromMatrix(viewProj), center, 1e9f, true, shadowBatches);
        stats.shadowMapSize = size;
        // Nothing that casts moved and the square stayed put: the map from before still holds.
        if (keptShadow.size == size && nearlyEqual(keptShadow.viewProj, viewProj, kKeptSquareSlack) &&
            sameCasters(shadowBatches, keptShadow.casters))
            return keptShadow.viewProj; // the lookups must match what the map holds

        keptShadow.size = size;
        keptShadow.viewProj = viewProj;
        keptShadow.casters = shadowBatches;
        ++stats.shadowRedraws;
        uploadInstances(shadowBatches.models);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, size, size);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE); // thin parts (roofs, signs) must cast from both sides
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        shadow.use();
        glUniformMatrix4fv(shadow.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        for (const DrawBatch& b : shadowBatches.batches) drawBatch(b, stats.shadowDrawCalls);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Texture coordinates: clip space to 0..1 is done in the shader.
        return viewProj;
    }

    struct SkyLook {
        Vec3 horizon, zenith, ground;
        float ambientScale;
        float stars;
    };

    static SkyLook skyLook(const RenderSettings& rs, const Camera& cam, const SunLight& sun)
    {
        SkyLook s;
        Vec3 horizon = rgb(cam.backgroundColor);
        Vec3 zenith = horizon * 0.7f;
        float ambientScale = -1.0f;
        if (rs.skybox) {
            horizon = rgb(rs.skybox->color);
            auto top = rs.skybox->vectors.find("_Top");
            zenith = top != rs.skybox->vectors.end() ? Vec3(top->second) : Vec3(horizon.r * 0.45f, horizon.g * 0.62f, horizon.b * 0.95f);
            if (auto a = rs.skybox->floats.find("_AmbientScale"); a != rs.skybox->floats.end()) ambientScale = a->second;
        }
        // The horizon takes the fog colour, so far geometry melts into the sky.
        if (rs.fog) horizon = rgb(rs.fogColor);
        const float lum = std::max(luminance(horizon), luminance(zenith));
        if (ambientScale < 0.0f) {
            ambientScale = std::clamp(lum * 1.25f, 0.14f, 1.0f);
            if (rs.night || !sun.present) ambientScale = std::min(ambientScale, 0.35f);
        }
        s.horizon = horizon;
        s.zenith = zenith;
        s.ground = horizon * 0.55f;
        s.ambientScale = ambientScale;
        s.stars = (rs.night || (!sun.present && lum < 0.12f)) ? 1.0f : 0.0f;
        return s;
    }

    /// Where `cam` draws in a `w` × `h` target, in pixels.
    static Viewport cameraViewport(const Camera& cam, int w, int h)
    {
        int vx = static_cast<int>(std::lround(cam.rect.x * static_cast<float>(w)));
        int vy = static_cast<int>(std::lround(cam.rect.y * static_cast<float>(h)));
        int vw = std::max(1, static_cast<int>(std::lround(cam.rect.z * static_cast<float>(w))));
        int vh = std::max(1, static_cast<int>(std::lround(cam.rect.w * static_cast<float>(h))));
        // A camera held to an aspect of its own is letterboxed in its rectangle, never squashed.
        if (const float wanted = cam.forcedAspect(); wanted > 0.0f) {
            const float have = static_cast<float>(vw) / static_cast<float>(vh);
            if (wanted > have) {
                const int fitted = std::max(1, static_cast<int>(std::lround(static_cast<float>(vw) / wanted)));
                vy += (vh - fitted) / 2;
                vh = fitted;
            } else {
                const int fitted = std::max(1, static_cast<int>(std::lround(static_cast<float>(vh) * wanted)));
                vx += (vw - fitted) / 2;
                vw = fitted;
            }
        }
        return {vx, vy, vw, vh};
    }

    /// Draws `cam` into `vp` of `sceneFbo`, or, for an inset that may lag, shows its own picture
    /// and draws that anew only every `redrawEvery` frames.
    void showCamera(Engine& engine, Camera& cam, const std::vector<MeshRenderer*>& renderers, const std::vector<Light*>& lights,
                    GLuint sceneFbo, int w, int h, bool first)
    {
        const Viewport vp = cameraViewport(cam, w, h);
        const bool drawSky = first || cam.rect != Vec4(0, 0, 1, 1);
        // A multisampled target cannot be blitted into; a GPU draws such insets every frame.
        if (cam.redrawEvery <= 1 || first || msaa.fbo) {
            renderCamera(engine, cam, renderers, lights, sceneFbo, vp, drawSky);
            return;
        }
        InsetPicture& pic = insets[&cam];
        const bool resized = pic.target.width != vp.w || pic.target.height != vp.h;
        if (resized) pic.target.make(vp.w, vp.h, 0, true);
        // Also when it was off last frame: a picture from before then is stale.
        const bool due = resized || pic.shownFrame + 1 != frame || frame - pic.drawnFrame >= static_cast<unsigned>(cam.redrawEvery);
        pic.shownFrame = frame;
        if (due) {
            renderCamera(engine, cam, renderers, lights, pic.target.fbo, {0, 0, vp.w, vp.h}, true);
            pic.drawnFrame = frame;
            ++stats.insetRedraws;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, pic.target.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo);
        glBlitFramebuffer(0, 0, vp.w, vp.h, vp.x, vp.y, vp.x + vp.w, vp.y + vp.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    }

    void renderCamera(Engine& engine, Camera& cam, const std::vector<MeshRenderer*>& renderers, const std::vector<Light*>& lights,
                      GLuint sceneFbo, Viewport vp, bool drawSky)
    {
        const RenderSettings& rs = engine.renderSettings();
        const QualityLevel& q = engine.quality().current();
        const int vx = vp.x, vy = vp.y, vw = vp.w, vh = vp.h;
        cam.setScreenAspect(static_cast<float>(vw) / static_cast<float>(vh));
        const Mat4 view = cam.viewMatrix();
        const Mat4 proj = cam.projectionMatrix();
        const Mat4 viewProj = proj * view;
        const Vec3 eye = cam.transform().position();
        const float drawDistance = cam.farClipPlane * q.drawDistanceScale;

        const SunLight sun = findSun(lights);
        LocalLights local = pickLights(lights, eye, drawDistance);
        local.count = std::min(local.count, lightBudget(software, engine.quality().level()));
        stats.lights = std::max(stats.lights, local.count);

        const bool shadows = sun.present && q.shadowDistance > 0.0f;
        // One map a frame, fitted to the first camera that draws shadows (the main view): an
        // inset view (the map, a mirror) reuses it, as a second depth pass would cost more
        // than the inset's own pixels.
        if (shadows && !frameShadow.valid) {
            frameShadow.viewProj = renderShadowMap(renderers, sun, cam, std::min(q.shadowDistance, drawDistance),
                                                   engine.quality().level() >= 4 ? 2048 : 1024, frameShadow.texelMetres);
            frameShadow.valid = true;
        }
        if (!frameShadow.valid) stats.shadowMapSize = 0;
        const Mat4 shadowViewProj = frameShadow.valid ? frameShadow.viewProj : Mat4(1.0f);
        // Clip space to the map's 0..1 square and depth, for the look-ups.
        const Mat4 shadowLookup = glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f)) * shadowViewProj;
        const float shadowTexelMetres = frameShadow.texelMetres;

        buildBatches(renderers, Frustum::fromMatrix(viewProj), eye, drawDistance, false, batches);
        stats.instances += batches.instances;
        stats.culled += batches.culled;
        stats.triangles += batches.triangles;
        uploadInstances(batches.models);

        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glViewport(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);

        const SkyLook look = skyLook(rs, cam, sun);
        const Vec3 ambient = linear(rs.ambientLight) * look.ambientScale;
        const Vec3 zenithTint = glm::normalize(linear({look.zenith.r, look.zenith.g, look.zenith.b, 1}) + Vec3(0.05f)) * 1.7320508f;
        const Vec3 ambientSky = ambient * glm::mix(Vec3(1.0f), zenithTint, 0.35f);
        const Vec3 ambientGround = ambient * Vec3(0.62f, 0.58f, 0.52f);
        float fogEnd = std::min(rs.fogEnd, drawDistance);
        float fogStart = std::min(rs.fogStart, fogEnd * 0.6f);

        const float exposure = rs.night ? kNightExposure : kDayExposure;
        const Vec3 sunColor = sun.present ? sun.color : Vec3(0.0f);
        const Vec3 skyColor = linear({look.horizon.r, look.horizon.g, look.horizon.b, 1.0f}) * 0.5f +
                              linear({look.zenith.r, look.zenith.g, look.zenith.b, 1.0f}) * 0.5f;
        const Vec3 fogColor = linear(rs.fogColor);
        // What every program of this camera is given, once per program.
        ++cameraStamp;
        auto useScene = [&](SceneProgram& sp) {
            Program& p = sp.program;
            p.use();
            if (sp.stamp == cameraStamp) return;
            sp.stamp = cameraStamp;
            glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniformMatrix4fv(p.uniform("uShadowViewProj"), 1, GL_FALSE, glm::value_ptr(shadowLookup));
            glUniform3fv(p.uniform("uCameraPos"), 1, glm::value_ptr(eye));
            glUniform3fv(p.uniform("uAmbientSky"), 1, glm::value_ptr(ambientSky));
            glUniform3fv(p.uniform("uAmbientGround"), 1, glm::value_ptr(ambientGround));
            glUniform3fv(p.uniform("uSunDir"), 1, glm::value_ptr(sun.direction));
            glUniform3fv(p.uniform("uSunColor"), 1, glm::value_ptr(sunColor));
            glUniform1f(p.uniform("uShadowTexel"), shadows ? 1.0f / static_cast<float>(shadowSize) : 0.0f);
            glUniform1f(p.uniform("uShadowNormalOffset"), shadowTexelMetres * kShadowNormalOffsetTexels);
            glUniform1f(p.uniform("uExposure"), exposure);
            glUniform1i(p.uniform("uTexture"), 0);
            glUniform1i(p.uniform("uShadowMap"), 1);
            glUniform1i(p.uniform("uLightCount"), local.count);
            if (local.count > 0) {
                glUniform4fv(p.uniform("uLightPos"), local.count, glm::value_ptr(local.pos[0]));
                glUniform4fv(p.uniform("uLightColor"), local.count, glm::value_ptr(local.color[0]));
                glUniform4fv(p.uniform("uLightDir"), local.count, glm::value_ptr(local.dir[0]));
            }
            glUniform3fv(p.uniform("uSkyColor"), 1, glm::value_ptr(skyColor));
            glUniform3fv(p.uniform("uFogColor"), 1, glm::value_ptr(fogColor));
            glUniform2f(p.uniform("uFogRange"), fogStart, 1.0f / std::max(fogEnd - fogStart, 1e-3f));
        };
        shaders::SceneVariant frameVariant;
        frameVariant.fog = true;
        // Four filtered taps cost a software rasteriser as much as the rest of the lighting.
        frameVariant.shadowTaps = !shadows ? 0 : (!software && engine.quality().level() >= 4 ? 4 : 1);
        // A fixed count lets the driver unroll the loop; a GPU takes one program for any count.
        frameVariant.lights = software ? local.count : (local.count > 0 ? -1 : 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex : 0);
        glActiveTexture(GL_TEXTURE0);

        auto drawList = [&](bool transparent) {
            for (const DrawBatch& b : batches.batches) {
                if (b.transparent != transparent) continue;
                const Material& m = *b.material;
                const unsigned tex = m.mainTexture ? textures.get(m.mainTexture) : 0;
                shaders::SceneVariant v = frameVariant;
                v.textured = tex != 0;
                // What cannot reach the fog or the shadowed square is drawn without them: the
                // same pixels for less work.
                if (b.farthest <= fogStart) v.fog = false;
                if (v.shadowTaps > 0 && outsideSquare(b, shadowViewProj)) v.shadowTaps = 0;
                v.unlit = m.unlit;
                const float reflect = m.getFloat("_Reflect");
                v.reflect = !m.unlit && reflect > 0.0f;
                // Clouds and the like stand beyond the fog but must still be seen.
                v.fog = v.fog && rs.fog && m.getFloat("_NoFog") == 0.0f;
                const Vec3 emission = linear(m.emission);
                const float glow = std::max(0.0f, m.floats.count("_Intensity") ? 2.0f * m.getFloat("_Intensity") : 0.0f);
                const Vec4 mask = m.getVector("_MaskGlow");
                const Vec3 maskGlow = linear({mask.x, mask.y, mask.z, 1.0f}) * mask.w;
                v.glow = emission != Vec3(0.0f) || glow > 0.0f;
                v.mask = v.textured && maskGlow != Vec3(0.0f);
                SceneProgram& sp = sceneProgram(v);
                useScene(sp);
                Program& p = sp.program;
                glUniform4f(p.uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
                glUniform3fv(p.uniform("uEmission"), 1, glm::value_ptr(emission));
                glUniform1f(p.uniform("uGlow"), glow);
                glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTex);
                glUniform1f(p.uniform("uReflect"), reflect);
                glUniform3fv(p.uniform("uMaskGlow"), 1, glm::value_ptr(maskGlow));
                drawBatch(b, stats.sceneDrawCalls);
            }
        };
        drawList(false);

        // Sky behind everything drawn so far (only where depth is still clear).
        if (drawSky) {
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            Program& sky = look.stars > 0.0f ? skyNight : skyDay;
            sky.use();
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
            glUniform3fv(sky.uniform("uSunDir"), 1, glm::value_ptr(sun.direction));
            glUniform3fv(sky.uniform("uSunColor"), 1, glm::value_ptr(sunColor));
            glUniform1f(sky.uniform("uExposure"), exposure);
            glUniform1f(sky.uniform("uTime"), static_cast<float>(std::fmod(engine.time().time(), 3600.0)));
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.sceneDrawCalls;
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
        }

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawList(true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    void render(Engine& engine, int w, int h)
    {
        w = std::max(1, w);
        h = std::max(1, h);
        stats = {};
        stats.width = w;
        stats.height = h;
        float scale = renderScale(software, engine.quality().level());
        if (governor) {
            // Steps judged at another level or size say nothing about this one.
            const bool elsewhere = governed.level != engine.quality().level() || governed.width != w || governed.height != h;
            if (elsewhere) governor->reset();
            const float levelScale = scale;
            scale = governor->scale(levelScale);
            if (!elsewhere && scale != governed.scale)
                log.info(format("render scale %.2f of the window (the level's own is %.2f): frames ran %s", scale, levelScale,
                                scale < governed.scale ? "long" : "with room"));
            governed = {engine.quality().level(), w, h, scale};
        }
        const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
        stats.renderScale = scale;
        ensureTargets(w, h, sw, sh, engine.quality().current().msaaSamples);
        const GLuint viewFbo = scaled.fbo ? scaled.fbo : resolved.fbo;
        const GLuint sceneFbo = msaa.fbo ? msaa.fbo : viewFbo;
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glViewport(0, 0, sw, sh);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.05f, 0.05f, 0.06f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        std::vector<Camera*> cameras;
        std::vector<Light*> lights;
        for (Component* c : engine.scene().components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* cam = dynamic_cast<Camera*>(c)) cameras.push_back(cam);
            else if (auto* l = dynamic_cast<Light*>(c)) lights.push_back(l);
        }
        std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        const auto renderers = gatherRenderers(engine.scene());
        bool first = true;
        frameShadow.valid = false;
        for (Camera* cam : cameras) {
            showCamera(engine, *cam, renderers, lights, sceneFbo, sw, sh, first);
            first = false;
        }
        stats.cameras = static_cast<int>(cameras.size());

        if (msaa.fbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, viewFbo);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        const bool hasUi = ui.prepare(engine, w, h, stats);
        if (scaled.fbo) upscaleView(w, h);
        if (hasUi) ui.composite(w, h, resolved.fbo, stats);
        stats.drawCalls = stats.sceneDrawCalls + stats.shadowDrawCalls + stats.uiDrawCalls;

        // Buffers of meshes and pictures nobody holds any more.
        if (++frame % kCollectFrames == 0) {
            meshes.collect();
            textures.collect();
            // Pictures of insets gone or long off (a camera's address may be reused later).
            for (auto it = insets.begin(); it != insets.end();) {
                if (frame - it->second.shownFrame < kCollectFrames) {
                    ++it;
                    continue;
                }
                it->second.target.release();
                it = insets.erase(it);
            }
        }
    }
};

std::unique_ptr<Renderer> Renderer::create(Log& log, std::string& error)
{
    auto impl = std::make_unique<Impl>(log);
    if (!impl->init(error)) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
Renderer::~Renderer() = default;

void Renderer::render(Engine& engine, int width, int height) { mImpl->render(engine, width, height); }

void Renderer::present(int width, int height)
{
    if (!mImpl->resolved.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mImpl->resolved.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool same = width == mImpl->resolved.width && height == mImpl->resolved.height;
    glBlitFramebuffer(0, 0, mImpl->resolved.width, mImpl->resolved.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> Renderer::readPixels(int& width, int& height) const
{
    width = mImpl->resolved.width;
    height = mImpl->resolved.height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mImpl->resolved.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &pixels[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &pixels[static_cast<std::size_t>(height - 1 - y) * row];
        std::copy(a, a + row, tmp.begin());
        std::copy(b, b + row, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255; // a screenshot is opaque
    return pixels;
}

const RenderStats& Renderer::stats() const { return mImpl->stats; }
FontCache& Renderer::fonts() { return mImpl->fonts; }
void Renderer::finish() { glFinish(); }
double Renderer::fillPassMs(int width, int height, int passes) { return mImpl->fillProbe.passMs(width, height, passes, mImpl->software); }
bool Renderer::software() const { return mImpl->software; }
void Renderer::governScale(double budgetMs) { mImpl->governor.emplace(budgetMs); }
void Renderer::frameShown(double ms)
{
    if (mImpl->governor) mImpl->governor->frame(ms);
}

} // namespace platform::gl
