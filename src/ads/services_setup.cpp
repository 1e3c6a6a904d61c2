#include "ads/services_setup.h"

#include <string>

#include "platform/engine.h"

namespace game {

void ServicesSetup::start()
{
    // The answer comes in a later frame; it must find this component alive.
    const platform::Ref<ServicesSetup> self(this);
    engine().analytics().checkAndFixDependenciesAsync([self](platform::DependencyStatus status) {
        ServicesSetup* setup = self.get();
        if (setup && !setup->destroyPending()) setup->dependenciesChecked(status);
    });
}

void ServicesSetup::dependenciesChecked(platform::DependencyStatus status)
{
    if (status == platform::DependencyStatus::Available) {
        app = &engine().analytics().defaultApp();
        return;
    }
    log().error(std::string("Could not resolve all analytics dependencies: ") + platform::dependencyStatusName(status));
}

} // namespace game
