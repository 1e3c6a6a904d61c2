#pragma once

#include "platform/analytics/analytics.h"
#include "platform/scene/component.h"

namespace game {

/// Checks once, when its scene starts, that the analytics SDK can run. A failure is only
/// logged; the game runs on without the handle.
class ServicesSetup final : public platform::Component {
public:
    /// The analytics SDK's default app, once the check has succeeded.
    const platform::AnalyticsApp* app = nullptr;

    void start() override;

private:
    void dependenciesChecked(platform::DependencyStatus status);
};

} // namespace game
