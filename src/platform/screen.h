#pragma once

#include <functional>

namespace platform {

/// The display: size in pixels and full-screen mode. A window backend listens for changes.
class Screen {
public:
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool fullScreen() const { return mFullScreen; }
    float aspect() const { return mHeight > 0 ? static_cast<float>(mWidth) / static_cast<float>(mHeight) : 1.0f; }

    /// Asks for a new size and mode (applied by the window; headless it is taken at once).
    void setResolution(int width, int height, bool fullScreen)
    {
        if (width <= 0 || height <= 0) return;
        mWidth = width;
        mHeight = height;
        mFullScreen = fullScreen;
        ++mChanges;
        if (mOnChange) mOnChange(width, height, fullScreen);
    }
    void setFullScreen(bool fullScreen) { setResolution(mWidth, mHeight, fullScreen); }
    int resolutionChanges() const { return mChanges; }

    // Backend internals.
    void setListener(std::function<void(int, int, bool)> onChange) { mOnChange = std::move(onChange); }
    /// The window reports its real size (resize by the user); no listener call.
    void reportSize(int width, int height) { mWidth = width; mHeight = height; }

private:
    int mWidth = 1280;
    int mHeight = 720;
    bool mFullScreen = false;
    int mChanges = 0;
    std::function<void(int, int, bool)> mOnChange;
};

} // namespace platform
