#include "platform/render/gl/gl_renderer.h"

#include "platform/render/gl/gl_api.h"

#include <algorithm>
#include <array>
#include <cmath>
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
#include "platform/render/gl/inset_pictures.h"
#include "platform/render/gl/instance_drawer.h"
#include "platform/render/gl/render_target.h"
#include "platform/render/gl/scene_batches.h"
#include "platform/render/gl/scene_lights.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/gl/shadow_pass.h"
#include "platform/render/gl/sky_pass.h"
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

/// Exposure before the tone curve: a touch over one by day, more at night so lamps and
/// headlights carry the picture.
constexpr float kDayExposure = 1.1f, kNightExposure = 1.6f;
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

/// Every feature the scene shaders have, and none: built at start so a shader that does not
/// compile fails there, not in the middle of a level.
constexpr shaders::SceneVariant kRichestScene{4, -1, true, false, true, true, true, true};
constexpr shaders::SceneVariant kPlainestScene{0, 0, false, true, false, false};

/// What one camera's scene programs are given: its view, its lights, its shadow and its fog.
struct ViewLighting {
    Mat4 viewProj{1.0f}, shadowViewProj{1.0f}, shadowLookup{1.0f};
    Vec3 eye{0.0f};
    Vec3 ambientSky{0.0f}, ambientGround{0.0f};
    SunLight sun;
    Vec3 sunColor{0.0f};
    LocalLights local;
    bool shadows = false;
    float shadowTexel = 0.0f, shadowNormalOffset = 0.0f;
    float exposure = 1.0f;
    Vec3 skyColor{0.0f}, fogColor{0.0f};
    float fogStart = 0.0f, fogEnd = 0.0f;
    shaders::SceneVariant variant; // of this camera's frame; each batch trims it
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
    Program upscale;
    FontCache fonts;
    MeshCache meshes;
    TextureCache textures;
    FillProbe fillProbe;
    UiPainter ui{fonts, textures};
    InstanceDrawer drawer{meshes};
    ShadowPass shadow;
    SkyPass sky;
    InsetPictures insets;
    Target msaa, scaled, resolved;
    GLuint windowQuad = 0, windowQuadBuffer = 0, whiteTex = 0;
    int maxSamples = 0;
    bool software = false;
    RenderStats stats;
    BatchList batches;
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
        glDeleteTextures(1, &whiteTex);
        glDeleteVertexArrays(1, &windowQuad);
        glDeleteBuffers(1, &windowQuadBuffer);
    }

    bool init(std::string& error)
    {
        if (!buildScene(kRichestScene, error) || !buildScene(kPlainestScene, error)) return false;
        if (!shadow.init(error) || !sky.init(error)) return false;
        if (!upscale.build(shaders::kUpscaleVertex, shaders::kUpscaleFragment, error)) return false;
        if (!ui.init(error)) return false;
        fonts.load(kFontRegular, kFontBold, log);
        fonts.loadIcons(kFontIcons, log);
        drawer.init();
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

    /// The scale the 3D view is drawn at this frame: the level's own, or the governor's step.
    float viewScale(Engine& engine, int w, int h)
    {
        float scale = renderScale(software, engine.quality().level());
        if (!governor) return scale;
        // Steps judged at another level or size say nothing about this one.
        const bool elsewhere = governed.level != engine.quality().level() || governed.width != w || governed.height != h;
        if (elsewhere) governor->reset();
        const float levelScale = scale;
        scale = governor->scale(levelScale);
        if (!elsewhere && scale != governed.scale)
            log.info(format("render scale %.2f of the window (the level's own is %.2f): frames ran %s", scale, levelScale,
                            scale < governed.scale ? "long" : "with room"));
        governed = {engine.quality().level(), w, h, scale};
        return scale;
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
        if (Target* picture = insets.due(cam, vp, frame, cam.redrawEvery)) {
            renderCamera(engine, cam, renderers, lights, picture->fbo, {0, 0, vp.w, vp.h}, true);
            ++stats.insetRedraws;
        }
        insets.show(cam, vp, sceneFbo);
    }

    /// One camera's view: the shadow map (once a frame), the opaque scene, the sky behind it, and
    /// the transparent scene over both.
    void renderCamera(Engine& engine, Camera& cam, const std::vector<MeshRenderer*>& renderers, const std::vector<Light*>& lights,
                      GLuint sceneFbo, Viewport vp, bool drawSky)
    {
        const RenderSettings& rs = engine.renderSettings();
        const QualityLevel& q = engine.quality().current();
        cam.setScreenAspect(static_cast<float>(vp.w) / static_cast<float>(vp.h));
        const float drawDistance = cam.farClipPlane * q.drawDistanceScale;
        ViewLighting v;
        v.viewProj = cam.projectionMatrix() * cam.viewMatrix();
        v.eye = cam.transform().position();
        v.sun = findSun(lights);
        v.local = pickLights(lights, v.eye, drawDistance);
        v.local.count = std::min(v.local.count, lightBudget(software, engine.quality().level()));
        stats.lights = std::max(stats.lights, v.local.count);

        v.shadows = v.sun.present && q.shadowDistance > 0.0f;
        if (v.shadows)
            shadow.fit(renderers, v.sun.direction, cam, std::min(q.shadowDistance, drawDistance),
                       engine.quality().level() >= 4 ? 2048 : 1024, drawer, stats);
        const ShadowPass::Frame& map = shadow.frame();
        if (!map.valid) stats.shadowMapSize = 0;
        v.shadowViewProj = map.valid ? map.viewProj : Mat4(1.0f);
        // Clip space to the map's 0..1 square and depth, for the look-ups.
        v.shadowLookup = glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f)) * v.shadowViewProj;
        v.shadowTexel = v.shadows ? 1.0f / static_cast<float>(shadow.size()) : 0.0f;
        v.shadowNormalOffset = map.texelMetres * kShadowNormalOffsetTexels;

        buildBatches(renderers, Frustum::fromMatrix(v.viewProj), v.eye, drawDistance, false, batches);
        stats.instances += batches.instances;
        stats.culled += batches.culled;
        stats.triangles += batches.triangles;
        drawer.upload(batches.models);

        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glViewport(vp.x, vp.y, vp.w, vp.h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.w, vp.h);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);

        const SkyLook look = skyLook(rs, cam, v.sun.present);
        light(v, rs, look, drawDistance);
        v.variant.fog = true;
        // Four filtered taps cost a software rasteriser as much as the rest of the lighting.
        v.variant.shadowTaps = !v.shadows ? 0 : (!software && engine.quality().level() >= 4 ? 4 : 1);
        // A fixed count lets the driver unroll the loop; a GPU takes one program for any count.
        v.variant.lights = software ? v.local.count : (v.local.count > 0 ? -1 : 0);
        ++cameraStamp;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, v.shadows ? shadow.texture() : 0);
        glActiveTexture(GL_TEXTURE0);

        drawBatches(false, v, rs);
        if (drawSky)
            sky.draw(cam, look, v.sun.direction, v.sunColor, v.exposure, engine.time().time(), stats);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawBatches(true, v, rs);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    /// The ambient, sun, sky and fog terms of `v` from the render settings and the sky's look.
    static void light(ViewLighting& v, const RenderSettings& rs, const SkyLook& look, float drawDistance)
    {
        const Vec3 ambient = linear(rs.ambientLight) * look.ambientScale;
        const Vec3 zenithTint = glm::normalize(linear({look.zenith.r, look.zenith.g, look.zenith.b, 1}) + Vec3(0.05f)) * 1.7320508f;
        v.ambientSky = ambient * glm::mix(Vec3(1.0f), zenithTint, 0.35f);
        v.ambientGround = ambient * Vec3(0.62f, 0.58f, 0.52f);
        v.fogEnd = std::min(rs.fogEnd, drawDistance);
        v.fogStart = std::min(rs.fogStart, v.fogEnd * 0.6f);
        v.exposure = rs.night ? kNightExposure : kDayExposure;
        v.sunColor = v.sun.present ? v.sun.color : Vec3(0.0f);
        v.skyColor = linear({look.horizon.r, look.horizon.g, look.horizon.b, 1.0f}) * 0.5f +
                     linear({look.zenith.r, look.zenith.g, look.zenith.b, 1.0f}) * 0.5f;
        v.fogColor = linear(rs.fogColor);
    }

    /// Makes `sp` current with what every program of this camera is given, once per program.
    void useScene(SceneProgram& sp, const ViewLighting& v)
    {
        Program& p = sp.program;
        p.use();
        if (sp.stamp == cameraStamp) return;
        sp.stamp = cameraStamp;
        glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
        glUniformMatrix4fv(p.uniform("uShadowViewProj"), 1, GL_FALSE, glm::value_ptr(v.shadowLookup));
        glUniform3fv(p.uniform("uCameraPos"), 1, glm::value_ptr(v.eye));
        glUniform3fv(p.uniform("uAmbientSky"), 1, glm::value_ptr(v.ambientSky));
        glUniform3fv(p.uniform("uAmbientGround"), 1, glm::value_ptr(v.ambientGround));
        glUniform3fv(p.uniform("uSunDir"), 1, glm::value_ptr(v.sun.direction));
        glUniform3fv(p.uniform("uSunColor"), 1, glm::value_ptr(v.sunColor));
        glUniform1f(p.uniform("uShadowTexel"), v.shadowTexel);
        glUniform1f(p.uniform("uShadowNormalOffset"), v.shadowNormalOffset);
        glUniform1f(p.uniform("uExposure"), v.exposure);
        glUniform1i(p.uniform("uTexture"), 0);
        glUniform1i(p.uniform("uShadowMap"), 1);
        glUniform1i(p.uniform("uLightCount"), v.local.count);
        if (v.local.count > 0) {
            glUniform4fv(p.uniform("uLightPos"), v.local.count, glm::value_ptr(v.local.pos[0]));
            glUniform4fv(p.uniform("uLightColor"), v.local.count, glm::value_ptr(v.local.color[0]));
            glUniform4fv(p.uniform("uLightDir"), v.local.count, glm::value_ptr(v.local.dir[0]));
        }
        glUniform3fv(p.uniform("uSkyColor"), 1, glm::value_ptr(v.skyColor));
        glUniform3fv(p.uniform("uFogColor"), 1, glm::value_ptr(v.fogColor));
        glUniform2f(p.uniform("uFogRange"), v.fogStart, 1.0f / std::max(v.fogEnd - v.fogStart, 1e-3f));
    }

    /// The opaque or the transparent batches of this camera, each with the plainest program
    /// that draws its pixels.
    void drawBatches(bool transparent, const ViewLighting& view, const RenderSettings& rs)
    {
        for (const DrawBatch& b : batches.batches) {
            if (b.transparent != transparent) continue;
            const Material& m = *b.material;
            const unsigned tex = m.mainTexture ? textures.get(m.mainTexture) : 0;
            shaders::SceneVariant v = view.variant;
            v.textured = tex != 0;
            // What cannot reach the fog or the shadowed square is drawn without them: the
            // same pixels for less work.
            if (b.farthest <= view.fogStart) v.fog = false;
            if (v.shadowTaps > 0 && ShadowPass::outsideSquare(b, view.shadowViewProj)) v.shadowTaps = 0;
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
            useScene(sp, view);
            Program& p = sp.program;
            glUniform4f(p.uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform3fv(p.uniform("uEmission"), 1, glm::value_ptr(emission));
            glUniform1f(p.uniform("uGlow"), glow);
            glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTex);
            glUniform1f(p.uniform("uReflect"), reflect);
            glUniform3fv(p.uniform("uMaskGlow"), 1, glm::value_ptr(maskGlow));
            drawer.draw(b, stats.sceneDrawCalls);
        }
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

    /// The frame, pass by pass: every camera in depth order (each with its shadow, scene and
    /// sky), the multisampled view resolved, the UI laid out, the view scaled up to the window
    /// and the UI laid over it; now and then, what nobody uses any more is freed.
    void render(Engine& engine, int w, int h)
    {
        w = std::max(1, w);
        h = std::max(1, h);
        stats = {};
        stats.width = w;
        stats.height = h;
        const float scale = viewScale(engine, w, h);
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
        shadow.beginFrame();
        bool first = true;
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
            insets.collect(frame, kCollectFrames);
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
