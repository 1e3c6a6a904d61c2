#pragma once

#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

namespace game {

/// A stopwatch label: "mm : ss : hh" of game time since it started.
class Timer final : public platform::Component {
public:
    platform::Ref<platform::Text> timerLabel;
    float timecount = 0.0f;
    float time = 0.0f; // not used
    float starttime = 0.0f;
    int fraction = 0;
    int minutes = 0;
    int seconds = 0;

    void start() override;
    void update() override;

private:
    double mStart = 0.0; // full precision; starttime is the shown copy
};

} // namespace game
