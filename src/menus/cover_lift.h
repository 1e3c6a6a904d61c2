#pragma once

#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

namespace game {

/// A start cover that lifts instead of standing: it clears from the darkness it was built with
/// in kSeconds each time it is shown, and stays clear until its controller takes it away. A dim
/// cover standing for its whole time would hide the level's opening sweep.
class CoverLift final : public platform::Component {
public:
    /// Long enough to read as a fade-in, well inside the time the cover stays.
    static constexpr float kSeconds = 1.0f;

    platform::Ref<platform::Image> cover;

    void onEnable() override;
    void update() override;

private:
    float mDarkness = -1.0f; // the cover's alpha as built; read once
    float mElapsed = 0.0f;
};

} // namespace game
