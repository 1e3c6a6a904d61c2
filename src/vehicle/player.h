#pragma once

#include "platform/scene/component.h"

namespace game {

/// A free-flying viewer: W, A, S, D, Q and E fly it along its own axes (Shift doubles the
/// speed) and the mouse turns it. Hides the cursor.
class Player final : public platform::Component {
public:
    float moveSpeed = 3.0f;
    float mouseSensitivity = 120.0f;

    void start() override;
    void update() override;
};

} // namespace game
