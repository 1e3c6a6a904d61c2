/*
 * Passes the game's requests to hooks that may be unset, and holds what the presenter reports. A
 * request without its hook does nothing, or returns false for an export. Hidden changes reach
 * listeners at once, while back presses and a chosen file wait until taken.
 */
#include "platform/device.h"

#include <vector>

namespace platform {

void Device::vibrate(int ms)
{
    if (mHooks.vibrate && ms > 0) mHooks.vibrate(ms);
}

void Device::keepScreenOn(bool on)
{
    if (on == mScreenOn) return;
    mScreenOn = on;
    if (mHooks.keepScreenOn) mHooks.keepScreenOn(on);
}

void Device::setHidden(bool hidden)
{
    if (hidden == mHidden) return;
    mHidden = hidden;
    // A listener may remove itself (or another) while it is told.
    std::vector<int> ids;
    for (const auto& [id, listener] : mListeners) ids.push_back(id);
    for (int id : ids)
        if (auto it = mListeners.find(id); it != mListeners.end()) {
            // Called through a copy, because a listener that removes itself would otherwise
            // destroy the function while it runs.
            const HiddenListener listener = it->second;
            listener(hidden);
        }
}

int Device::addHiddenListener(HiddenListener listener)
{
    const int id = mNextListener++;
    mListeners.emplace(id, std::move(listener));
    return id;
}

bool Device::takeBack()
{
    if (mBackPresses == 0) return false;
    --mBackPresses;
    return true;
}

void Device::leave()
{
    if (mHooks.leave) mHooks.leave();
}

bool Device::exportFile(const std::string& path, const std::string& name)
{
    return mHooks.exportFile && mHooks.exportFile(path, name);
}

void Device::pickFile()
{
    if (mHooks.pickFile) mHooks.pickFile();
}

std::optional<std::string> Device::takeChosenFile()
{
    std::optional<std::string> chosen = std::move(mChosen);
    // A moved-from optional still holds a value, so without this the next call would return a
    // leftover string.
    mChosen.reset();
    return chosen;
}

} // namespace platform
