#pragma once

#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

namespace game {

/// The level clock's fields, kept on a panel for the scene to set; it does nothing itself.
class TimeDown final : public platform::Component {
public:
    platform::Ref<platform::Text> _text;
    float seconds = 59.0f;
    float minutes = 0.0f;

    void start() override {}
};

} // namespace game
