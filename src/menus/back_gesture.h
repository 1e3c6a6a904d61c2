#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"

namespace game {

/// The phone's back gesture (or back button) as a player expects it: it closes the panel in
/// front, pauses a level in play and resumes a paused one, and otherwise presses the screen's
/// own BACK. Where there is nothing to go back to it first says that a second back leaves, and
/// only a second one within a few seconds leaves the game. Acts by a tap on the control, so it
/// never does what a finger could not.
class BackGesture final : public platform::Component {
public:
    static constexpr double kLeaveWindowSeconds = 3.0;

    /// "PRESS BACK AGAIN TO LEAVE", shown for the window above.
    platform::Ref<platform::GameObject> leaveHint;

    void update() override;

    /// The control a back would press now, or null.
    platform::GameObject* target() const;

private:
    void back();

    platform::Ref<platform::GameObject> mPressing;
    double mLeaveUntil = -1.0;
};

} // namespace game
