#pragma once

#include <algorithm>
#include <functional>

namespace platform {

/// Pixels at each edge of the screen that a notch, rounded corners or a system bar may cover.
struct SafeInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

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

    /// The safe area's insets at the present size. Each is held to a quarter of its side, so a
    /// wrong report never leaves the UI without room.
    SafeInsets safeInsets() const
    {
        auto held = [](int inset, int side) { return std::clamp(inset, 0, side / 4); };
        return {held(mInsets.left, mWidth), held(mInsets.top, mHeight), held(mInsets.right, mWidth),
                held(mInsets.bottom, mHeight)};
    }
    /// The platform reports the insets (the browser page; `--safe-area` on the desktop).
    void setSafeInsets(SafeInsets insets) { mInsets = insets; }

    // Backend internals.
    void setListener(std::function<void(int, int, bool)> onChange) { mOnChange = std::move(onChange); }
    /// The window reports its real size (resize by the user); no listener call.
    void reportSize(int width, int height) { mWidth = width; mHeight = height; }

private:
    int mWidth = 1280;
    int mHeight = 720;
    bool mFullScreen = false;
    int mChanges = 0;
    SafeInsets mInsets;
    std::function<void(int, int, bool)> mOnChange;
};

} // namespace platform
