#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Log;

/// Opening addresses in the system browser and quitting.
class Application {
public:
    explicit Application(Log& log) : mLog(log) {}

    /// Opens `url` when it is one of the allowed addresses (the settings' links); anything
    /// else is refused with a log line, so no outside text can make the game open an address.
    bool openURL(const std::string& url);
    void quit() { mQuitRequested = true; }
    /// Asked by the game, or by a stop signal (see StopSignals).
    bool quitRequested() const;
    /// Something the player met went wrong (a scene that could not be built): the process then
    /// ends with a non-zero status, however the player leaves.
    void reportFault() { mFaulted = true; }
    bool faulted() const { return mFaulted; }

    const std::vector<std::string>& openedUrls() const { return mOpened; }
    void setAllowedUrls(std::vector<std::string> urls) { mAllowed = std::move(urls); }
    /// The window backend's way to open an address; absent headless.
    void setOpener(std::function<bool(const std::string&)> opener) { mOpener = std::move(opener); }

    /// Mouse cursor as the window should show it: locked to the window (relative motion) and
    /// visible or hidden. Headless these are only recorded.
    void setCursorLocked(bool locked) { mCursorLocked = locked; }
    bool cursorLocked() const { return mCursorLocked; }
    void setCursorVisible(bool visible) { mCursorVisible = visible; }
    bool cursorVisible() const { return mCursorVisible; }
    /// Frames per second the window aims for; 0 leaves it to the display.
    void setTargetFrameRate(int fps) { mTargetFrameRate = fps < 0 ? 0 : fps; }
    int targetFrameRate() const { return mTargetFrameRate; }

private:
    Log& mLog;
    bool mQuitRequested = false;
    bool mFaulted = false;
    std::vector<std::string> mAllowed;
    std::vector<std::string> mOpened;
    std::function<bool(const std::string&)> mOpener;
    bool mCursorLocked = false;
    bool mCursorVisible = true;
    int mTargetFrameRate = 0;
};

} // namespace platform
