#pragma once

#include "platform/scene/component.h"

namespace game {

/// The rate button: opens the game's page in the store.
class Rateus final : public platform::Component {
public:
    void Rate();
};

} // namespace game
