/*
 * Answers dependency-check requests with one status taken from the settings. Requests only queue a
 * callback; the next update() reads the setting once, wraps each queued callback in a task with
 * that status and raises the batch on the SDK thread, whose tasks are posted back to the engine.
 * One table drives the conversions between statuses and text in both directions.
 */
#include "platform/analytics/analytics.h"

#include "platform/engine.h"

namespace platform {

namespace {
struct StatusName {
    DependencyStatus status;
    const char* name;
    const char* setting;
};
constexpr StatusName kStatusNames[] = {
    {DependencyStatus::Available, "Available", "available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled", "unavailable-disabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid", "unavailable-invalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing", "unavailable-missing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission", "unavailable-permission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating", "unavailable-updating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired", "unavailable-update-required"},
    {DependencyStatus::UnavailableOther, "UnavailableOther", "unavailable-other"},
};
} // namespace

const char* dependencyStatusName(DependencyStatus status)
{
    for (const auto& s : kStatusNames)
        if (s.status == status) return s.name;
    return "UnavailableOther";
}

std::optional<DependencyStatus> parseDependencyStatus(std::string_view text)
{
    // Matching is exact and case-sensitive: "available" and "Available" both give Available, while
    // "AVAILABLE" gives nullopt.
    for (const auto& s : kStatusNames)
        if (text == s.setting || text == s.name) return s.status;
    return std::nullopt;
}

Analytics::Analytics(Engine& engine)
    : mEngine(engine), mThread([&engine](SdkThread::Task task) { engine.post(std::move(task)); })
{
}

DependencyStatus Analytics::configuredStatus() const
{
    // The setting is read on every call, so a change applies to requests answered afterwards, and
    // an unknown text is logged each time.
    const std::string& text = mEngine.settings().analyticsStatus;
    if (auto status = parseDependencyStatus(text)) return *status;
    mEngine.log().error("settings: analyticsStatus '" + text + "' is not a known status; using unavailable-other");
    return DependencyStatus::UnavailableOther;
}

void Analytics::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete)
{
    mPending.push_back(std::move(onComplete));
}

void Analytics::update()
{
    if (mPending.empty()) return;
    // Filled before the callbacks are raised, so defaultApp() already has its package id when they
    // run. Until the first answered request it is empty.
    mDefaultApp = {"[DEFAULT]", mEngine.settings().packageId};
    const DependencyStatus status = configuredStatus();
    std::vector<SdkThread::Task> events;
    for (auto& done : mPending)
        events.push_back([done = std::move(done), status] {
            // Calling an empty std::function would throw, so a request without a callback is
            // simply dropped here.
            if (done) done(status);
        });
    // The callbacks have been moved out; leaving the entries would raise them again next frame.
    mPending.clear();
    mThread.raise(std::move(events));
}

} // namespace platform
