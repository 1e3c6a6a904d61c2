#pragma once

#include "platform/scene/component.h"

namespace game {

/// The subscribe button: opens the game's video channel.
class youtube final : public platform::Component {
public:
    void subscribe();
};

} // namespace game
