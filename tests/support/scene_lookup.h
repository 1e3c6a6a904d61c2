#pragma once

#include <stdexcept>
#include <string>

#include "platform/scene/scene.h"

namespace testing_support {

/// The object of that name in `scene`, active or not (and not on its way out); throws when there
/// is none, so a test that looks for a renamed widget fails with the name.
inline platform::GameObject& objectNamed(platform::Scene& scene, const std::string& name)
{
    for (const auto& go : scene.objects())
        if (go->name() == name && !go->isDestroyPending()) return *go;
    throw std::runtime_error("no object " + name + " in " + scene.name());
}

} // namespace testing_support
