#pragma once

#include <map>

#include "platform/render/gl/render_target.h"

namespace platform {
class Camera;
}

namespace platform::gl {

/// The pictures of inset cameras that need not be drawn every frame (the map): between redraws
/// the inset is shown from its picture.
class InsetPictures {
public:
    InsetPictures() = default;
    ~InsetPictures();
    InsetPictures(const InsetPictures&) = delete;
    InsetPictures& operator=(const InsetPictures&) = delete;

    /// Marks `cam`'s picture shown in `frame` at the size of `vp`. Returns the picture to draw
    /// into when it is due (new, resized, off last frame, or `redrawEvery` frames old), else null.
    Target* due(const Camera& cam, Viewport vp, unsigned frame, int redrawEvery);
    /// Copies `cam`'s picture into `vp` of the framebuffer `into`.
    void show(const Camera& cam, Viewport vp, unsigned into);
    /// Frees the pictures of insets gone or long off (a camera's address may be reused later).
    void collect(unsigned frame, unsigned unusedFrames);

private:
    struct Picture {
        Target target;
        unsigned drawnFrame = 0, shownFrame = 0;
    };
    std::map<const Camera*, Picture> mPictures;
};

} // namespace platform::gl
