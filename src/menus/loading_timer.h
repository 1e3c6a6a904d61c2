#pragma once

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

namespace game {

/// A countdown of whole seconds: the text shows the seconds left as two digits, the image's
/// fill the share left. A tap pauses and resumes it.
class LoadingTimer final : public platform::Component {
public:
    platform::Ref<platform::Image> uiFill;
    platform::Ref<platform::Text> uiText;
    int Duration = 0;
    int remainingDuration = 0;
    bool Pause = false;

    void start() override;

    /// Counts down from `Second` (a countdown that still runs counts the same number down).
    void Being(int Second);
    void OnPointerClick();

private:
    platform::Routine countdown();
};

} // namespace game
