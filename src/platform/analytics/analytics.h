#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads_sdk/sdk_thread.h"

namespace platform {

class Engine;

/// Result of the analytics SDK's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

/// "Available", "UnavailableMissing", ...
const char* dependencyStatusName(DependencyStatus status);
/// The settings' spelling: "available", "unavailable-missing", ... (also the names above).
std::optional<DependencyStatus> parseDependencyStatus(std::string_view text);

/// The analytics SDK's app handle.
struct AnalyticsApp {
    std::string name;
    std::string packageId;
};

/// The simulated analytics SDK: its dependency check answers with the settings'
/// analyticsStatus at the start of the next frame, raised on the SDK thread and handed to
/// the main loop like the ad SDK's events.
class Analytics {
public:
    explicit Analytics(Engine& engine);
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);
    /// The default app handle; valid as long as the engine.
    const AnalyticsApp& defaultApp() const { return mDefaultApp; }

    // Engine internals: once per frame, before the frame's posted tasks run.
    void update();

private:
    DependencyStatus configuredStatus() const;

    Engine& mEngine;
    SdkThread mThread;
    AnalyticsApp mDefaultApp;
    std::vector<std::function<void(DependencyStatus)>> mPending;
};

} // namespace platform
