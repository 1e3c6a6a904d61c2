/*
 * Decides when the game should quit and opens addresses, but only those equal to an allowed entry
 * character for character; accepted addresses are recorded before the opener sees them.
 */
#include "platform/application.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/stop_signals.h"

namespace platform {

bool Application::quitRequested() const { return mQuitRequested || stopSignalReceived() != 0; }

bool Application::openURL(const std::string& url)
{
    if (url.empty() || std::find(mAllowed.begin(), mAllowed.end(), url) == mAllowed.end()) {
        mLog.warning("openURL refused: '" + url + "' is not one of the game's links");
        return false;
    }
    mOpened.push_back(url);
    mLog.info("open URL: " + url);
    // Without an opener, as when headless, recording the address counts as success.
    return mOpener ? mOpener(url) : true;
}

} // namespace platform
