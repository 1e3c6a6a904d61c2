/*
 * Creates and frees the GL objects of offscreen pictures, and turns a camera's fractional
 * rectangle into pixels. A Target frees nothing by itself: its owner calls release, while make may
 * be called again to resize.
 */
#include "platform/render/gl/render_target.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_resources.h"

namespace platform::gl {

void Target::release()
{
    if (fbo) glDeleteFramebuffers(1, &fbo);
    // `color` names either a texture or a renderbuffer, two separate kinds of GL name, so the flag
    // picks the matching delete call.
    if (color && texture) glDeleteTextures(1, &color);
    if (color && !texture) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    *this = {};
}

void Target::make(int w, int h, int s, bool asTexture, bool withDepth)
{
    // Must run before `texture` is overwritten below, or the old colour buffer would be deleted as
    // the wrong kind. The new framebuffer stays bound when make returns.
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
    // Depth must have the same sample count as the colour buffer, or the framebuffer is
    // incomplete.
    if (asTexture) glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    else glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

Viewport cameraViewport(const Camera& cam, int w, int h)
{
    int vx = static_cast<int>(std::lround(cam.rect.x * static_cast<float>(w)));
    int vy = static_cast<int>(std::lround(cam.rect.y * static_cast<float>(h)));
    // At least one pixel each way, which also keeps the aspect division below from dividing by
    // zero.
    int vw = std::max(1, static_cast<int>(std::lround(cam.rect.z * static_cast<float>(w))));
    int vh = std::max(1, static_cast<int>(std::lround(cam.rect.w * static_cast<float>(h))));
    // A camera held to an aspect of its own is letterboxed in its rectangle, never squashed.
    if (const float wanted = cam.forcedAspect(); wanted > 0.0f) {
        // In 800 x 600 a wanted aspect of 2 exceeds 1.33, so the height becomes 400 and y moves by
        // 100. A wanted aspect of 1 gives a width of 600 and moves x by 100.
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

} // namespace platform::gl
