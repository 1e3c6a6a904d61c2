/*
 * Keeps a picture per camera that is redrawn only every few frames: due() hands out the target
 * when it needs drawing, show() copies it into place, and collect() frees pictures unseen for a
 * while.
 */
#include "platform/render/gl/inset_pictures.h"

#include "platform/render/gl/gl_api.h"

namespace platform::gl {

InsetPictures::~InsetPictures()
{
    for (auto& [cam, pic] : mPictures) pic.target.release();
}

Target* InsetPictures::due(const Camera& cam, Viewport vp, unsigned frame, int redrawEvery)
{
    Picture& pic = mPictures[&cam];
    const bool resized = pic.target.width != vp.w || pic.target.height != vp.h;
    if (resized) pic.target.make(vp.w, vp.h, 0, true);
    // Also when it was off last frame: a picture from before then is stale.
    const bool due = resized || pic.shownFrame + 1 != frame || frame - pic.drawnFrame >= static_cast<unsigned>(redrawEvery);
    // Set even when nothing is drawn, so an unbroken run of calls keeps the picture from counting
    // as stale.
    pic.shownFrame = frame;
    if (!due) return nullptr;
    pic.drawnFrame = frame;
    return &pic.target;
}

void InsetPictures::show(const Camera& cam, Viewport vp, unsigned into)
{
    // at() throws unless due() has seen this camera.
    const Picture& pic = mPictures.at(&cam);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pic.target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
    glBlitFramebuffer(0, 0, vp.w, vp.h, vp.x, vp.y, vp.x + vp.w, vp.y + vp.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, into);
}

void InsetPictures::collect(unsigned frame, unsigned unusedFrames)
{
    for (auto it = mPictures.begin(); it != mPictures.end();) {
        // Unsigned subtraction stays right when the frame counter wraps.
        if (frame - it->second.shownFrame < unusedFrames) {
            ++it;
            continue;
        }
        it->second.target.release();
        it = mPictures.erase(it);
    }
}

} // namespace platform::gl
