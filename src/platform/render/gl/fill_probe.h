#pragma once

namespace platform::gl {

/// The machine's own fill rate: full-screen passes of one texture sampled as the ground samples
/// it, into an offscreen target. A frame is budgeted in multiples of this pass.
class FillProbe {
public:
    FillProbe() = default;
    ~FillProbe();
    FillProbe(const FillProbe&) = delete;
    FillProbe& operator=(const FillProbe&) = delete;

    /// Milliseconds per full-screen pass at `width` × `height`, averaged over `passes`, each
    /// batch ended by glFinish. Negative when the probe's shader or target cannot be made.
    double passMs(int width, int height, int passes, bool software);

private:
    bool init();
    unsigned mProgram = 0, mVao = 0, mTexture = 0, mFbo = 0, mColor = 0;
    int mWidth = 0, mHeight = 0;
    bool mFailed = false;
};

} // namespace platform::gl
