#pragma once

#include "platform/scene/component.h"

namespace game {

/// Re-applies the current screen size in full-screen mode when the scene starts.
class dontstretch final : public platform::Component {
public:
    void start() override;
};

} // namespace game
