#include "platform/render/gl/gl_renderer.h"

#include "platform/render/gl/gl_api.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/font_cache.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/gl/gl_ui.h"
#include "platform/render/gl/scene_batches.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace platform::gl {

namespace {
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

Vec3 linear(const Color& c) { return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)}; }
Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
float luminance(Vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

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

    void make(int w, int h, int s, bool asTexture)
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
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        } else {
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (asTexture) glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        else glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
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
    Program scene, shadow, sky;
    FontCache fonts;
    MeshCache meshes;
    TextureCache textures;
    UiPainter ui{fonts, textures};
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    Target msaa, resolved;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    GLuint emptyVao = 0, whiteTex = 0;
    int maxSamples = 0;
    bool software = false;
    RenderStats stats;
    BatchList batches, shadowBatches;
    unsigned frame = 0;

    explicit Impl(Log& l) : log(l) {}
    ~Impl()
    {
        msaa.release();
        resolved.release();
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteTextures(1, &whiteTex);
    }

    bool init(std::string& error)
    {
        if (!scene.build(shaders::kSceneVertex, shaders::kSceneFragment, error)) return false;
        if (!shadow.build(shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
        if (!sky.build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
        if (!ui.init(error)) return false;
        fonts.load(kFontRegular, kFontBold, log);
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &emptyVao);
        const std::uint32_t white = 0xFFFFFFFFu;
        glGenTextures(1, &whiteTex);
        glBindTexture(GL_TEXTURE_2D, whiteTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const std::string renderer = rendererName();
        software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                   renderer.find("SWR") != std::string::npos || renderer.find("SwiftShader") != std::string::npos;
        return true;
    }

    void ensureTargets(int w, int h, int samples, int level)
    {
        // A software rasteriser (Mesa's llvmpipe) pays about three times the frame for any
        // multisampling; there it is kept for the two highest levels only.
        if (software && level < 4) samples = 0;
        samples = std::min(samples, maxSamples);
        if (samples < 2) samples = 0;
        if (resolved.width != w || resolved.height != h) resolved.make(w, h, 0, true);
        if (samples == 0) {
            if (msaa.fbo) msaa.release();
        } else if (msaa.width != w || msaa.height != h || msaa.samples != samples) {
            msaa.make(w, h, samples, false);
        }
        stats.msaaSamples = samples;
    }

    void ensureShadowMap(int size)
    {
        if (shadowSize == size) return;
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

    Mat4 renderShadowMap(const std::vector<MeshRenderer*>& renderers, const SunLight& sun, const Camera& cam, float distance, int size)
    {
        ensureShadowMap(size);
        const Vec3 eye = cam.transform().position();
        Vec3 fwd = cam.transform().forward();
        fwd.y = 0.0f;
        if (glm::length(fwd) < 1e-3f) fwd = {0, 0, 1};
        fwd = glm::normalize(fwd);
        // The shadowed area sits ahead of the camera where the player looks; kept tight so a
        // texel stays a few centimetres wide.
        const float radius = distance * 0.4f;
        const Vec3 center = eye + fwd * (distance * 0.3f);
        const Vec3 up = std::fabs(sun.direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Mat4 lightView = glm::lookAtLH(Vec3(0.0f), sun.direction, up);
        Vec3 c = Vec3(lightView * Vec4(center, 1.0f));
        // Snap to whole texels so the shadows do not crawl as the camera moves.
        const float texel = 2.0f * radius / static_cast<float>(size);
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        const float depth = radius * 4.0f;
        const Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - depth, c.z + depth);
        const Mat4 viewProj = proj * lightView;

        buildBatches(renderers, Frustum::fromMatrix(viewProj), center, 1e9f, true, shadowBatches);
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
        stats.shadowMapSize = size;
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

    void renderCamera(Engine& engine, Camera& cam, const std::vector<MeshRenderer*>& renderers, const std::vector<Light*>& lights,
                      GLuint sceneFbo, int w, int h, bool first)
    {
        const RenderSettings& rs = engine.renderSettings();
        const QualityLevel& q = engine.quality().current();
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
        cam.setScreenAspect(static_cast<float>(vw) / static_cast<float>(vh));
        const Mat4 view = cam.viewMatrix();
        const Mat4 proj = cam.projectionMatrix();
        const Mat4 viewProj = proj * view;
        const Vec3 eye = cam.transform().position();
        const float drawDistance = cam.farClipPlane * q.drawDistanceScale;

        const SunLight sun = findSun(lights);
        const LocalLights local = pickLights(lights, eye, drawDistance);
        stats.lights = std::max(stats.lights, local.count);

        Mat4 shadowViewProj(1.0f);
        // On a software rasteriser the shadow pass (its clear and its draws into a second
        // target) costs several times the rest of the frame: there the sun casts shadows at the
        // two highest levels only, like multisampling.
        const bool shadows = sun.present && q.shadowDistance > 0.0f && !(software && engine.quality().level() < 4);
        if (shadows) shadowViewProj = renderShadowMap(renderers, sun, cam, std::min(q.shadowDistance, drawDistance),
                                                      engine.quality().level() >= 4 ? 2048 : 1024);
        else stats.shadowMapSize = 0;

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

        scene.use();
        glUniformMatrix4fv(scene.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(scene.uniform("uShadowViewProj"), 1, GL_FALSE, glm::value_ptr(shadowViewProj));
        glUniform3fv(scene.uniform("uCameraPos"), 1, glm::value_ptr(eye));
        glUniform3fv(scene.uniform("uAmbientSky"), 1, glm::value_ptr(ambientSky));
        glUniform3fv(scene.uniform("uAmbientGround"), 1, glm::value_ptr(ambientGround));
        glUniform3fv(scene.uniform("uSunDir"), 1, glm::value_ptr(sun.direction));
        const Vec3 sunColor = sun.present ? sun.color : Vec3(0.0f);
        glUniform3fv(scene.uniform("uSunColor"), 1, glm::value_ptr(sunColor));
        glUniform1i(scene.uniform("uShadowOn"), shadows ? 1 : 0);
        glUniform1f(scene.uniform("uShadowTexel"), shadows ? 1.0f / static_cast<float>(shadowSize) : 0.0f);
        glUniform1i(scene.uniform("uShadowTaps"), engine.quality().level() >= 4 ? 4 : 1);
        glUniform1i(scene.uniform("uTexture"), 0);
        glUniform1i(scene.uniform("uShadowMap"), 1);
        glUniform1i(scene.uniform("uLightCount"), local.count);
        if (local.count > 0) {
            glUniform4fv(scene.uniform("uLightPos"), local.count, glm::value_ptr(local.pos[0]));
            glUniform4fv(scene.uniform("uLightColor"), local.count, glm::value_ptr(local.color[0]));
            glUniform4fv(scene.uniform("uLightDir"), local.count, glm::value_ptr(local.dir[0]));
        }
        glUniform1i(scene.uniform("uFogOn"), rs.fog ? 1 : 0);
        const Vec3 fogColor = rgb(rs.fogColor);
        glUniform3fv(scene.uniform("uFogColor"), 1, glm::value_ptr(fogColor));
        glUniform2f(scene.uniform("uFogRange"), fogStart, fogEnd);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex : 0);
        if (shadows) {
            // Filtered comparisons are four lookups each on a software rasteriser.
            const GLint filter = getenv("VSHNEAREST") ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        }
        glActiveTexture(GL_TEXTURE0);

        auto drawList = [&](bool transparent) {
            for (const DrawBatch& b : batches.batches) {
                if (b.transparent != transparent) continue;
                const Material& m = *b.material;
                glUniform4f(scene.uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
                const float glow = m.floats.count("_Intensity") ? 2.0f * m.getFloat("_Intensity") : 0.0f;
                glUniform3f(scene.uniform("uEmission"), m.emission.r, m.emission.g, m.emission.b);
                glUniform1f(scene.uniform("uGlow"), std::max(0.0f, glow));
                const unsigned tex = m.mainTexture ? textures.get(m.mainTexture) : 0;
                glUniform1i(scene.uniform("uUseTexture"), tex ? 1 : 0);
                glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTex);
                glUniform1i(scene.uniform("uUnlit"), m.unlit ? 1 : 0);
                drawBatch(b, stats.sceneDrawCalls);
            }
        };
        drawList(false);

        // Sky behind everything drawn so far (only where depth is still clear).
        const bool drawSky = first || cam.rect != Vec4(0, 0, 1, 1);
        if (drawSky) {
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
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
            glUniform1f(sky.uniform("uStars"), look.stars);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.sceneDrawCalls;
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
            scene.use();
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
        ensureTargets(w, h, engine.quality().current().msaaSamples, engine.quality().level());
        const GLuint sceneFbo = msaa.fbo ? msaa.fbo : resolved.fbo;
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glViewport(0, 0, w, h);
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
        for (Camera* cam : cameras) {
            renderCamera(engine, *cam, renderers, lights, sceneFbo, w, h, first);
            first = false;
        }
        stats.cameras = static_cast<int>(cameras.size());

        if (msaa.fbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, resolved.fbo);
        ui.draw(engine, w, h, stats);
        stats.drawCalls = stats.sceneDrawCalls + stats.shadowDrawCalls + stats.uiDrawCalls;

        // Buffers of meshes and pictures nobody holds any more.
        if (++frame % 120 == 0) {
            meshes.collect();
            textures.collect();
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

} // namespace platform::gl
