#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

/// What a phone (or a browser page on one) offers beyond a window: a short vibration, keeping
/// the screen on, word that the game went to the background and came back, the system's back
/// gesture, and handing the progress file out and taking one in. A desktop window and headless
/// runs offer none of it and every call is then harmless; the browser presenter fills it in.
class Device {
public:
    struct Hooks {
        std::function<void(int ms)> vibrate;
        std::function<void(bool on)> keepScreenOn;
        /// Leaves the game (a page goes back to where the player came from).
        std::function<void()> leave;
        /// Hands the file at `path` to the player as `name` (a download).
        std::function<bool(const std::string& path, const std::string& name)> exportFile;
        /// Asks the player for a file; the one picked arrives through fileChosen().
        std::function<void()> pickFile;
        /// Asks, once and saying why, for the motion sensor where the device wants leave for it.
        std::function<void()> askMotion;
    };
    void setHooks(Hooks hooks) { mHooks = std::move(hooks); }

    bool canVibrate() const { return static_cast<bool>(mHooks.vibrate); }
    void vibrate(int ms);
    /// Asks that the screen stay on (or no longer); the device hears only changes.
    void keepScreenOn(bool on);
    bool screenKeptOn() const { return mScreenOn; }

    /// The presenter: the game went to the background (true) or came back. Listeners hear it at
    /// once, between frames: a hidden page may run no frame until it is shown again.
    void setHidden(bool hidden);
    bool hidden() const { return mHidden; }
    using HiddenListener = std::function<void(bool hidden)>;
    int addHiddenListener(HiddenListener listener);
    void removeHiddenListener(int id) { mListeners.erase(id); }

    /// The presenter: the back gesture or button was used.
    void pressBack() { ++mBackPresses; }
    /// True once for every use of the back gesture not yet taken.
    bool takeBack();
    bool canLeave() const { return static_cast<bool>(mHooks.leave); }
    void leave();

    /// Tilt steering is about to be used: the device may ask the player for the motion sensor.
    void askMotion()
    {
        if (mHooks.askMotion) mHooks.askMotion();
    }

    bool canExchangeFiles() const { return mHooks.exportFile && mHooks.pickFile; }
    bool exportFile(const std::string& path, const std::string& name);
    void pickFile();
    /// The presenter: the player picked a file, now at `path`.
    void fileChosen(std::string path) { mChosen = std::move(path); }
    /// The file the player picked, once.
    std::optional<std::string> takeChosenFile();

    /// What settings says when the device may clear the saved progress to make room (a browser
    /// that refused to keep the game's storage); empty otherwise.
    const std::string& storageNotice() const { return mStorageNotice; }
    void setStorageNotice(std::string notice) { mStorageNotice = std::move(notice); }

private:
    Hooks mHooks;
    bool mScreenOn = false;
    bool mHidden = false;
    int mBackPresses = 0;
    int mNextListener = 1;
    std::map<int, HiddenListener> mListeners;
    std::optional<std::string> mChosen;
    std::string mStorageNotice;
};

} // namespace platform
