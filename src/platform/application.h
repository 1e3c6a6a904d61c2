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
    bool quitRequested() const { return mQuitRequested; }

    const std::vector<std::string>& openedUrls() const { return mOpened; }
    void setAllowedUrls(std::vector<std::string> urls) { mAllowed = std::move(urls); }
    /// The window backend's way to open an address; absent headless.
    void setOpener(std::function<bool(const std::string&)> opener) { mOpener = std::move(opener); }

private:
    Log& mLog;
    bool mQuitRequested = false;
    std::vector<std::string> mAllowed;
    std::vector<std::string> mOpened;
    std::function<bool(const std::string&)> mOpener;
};

} // namespace platform
