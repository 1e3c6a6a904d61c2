#pragma once

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace game {

/// Removes its own object destroyTime seconds of game time after it starts.
class TimedObjectDetroyer final : public platform::Component {
public:
    float destroyTime = 3.0f;

    void start() override;

private:
    platform::Routine removeLater();
};

} // namespace game
