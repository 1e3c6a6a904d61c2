#pragma once

#include <utility>
#include <vector>

#include "game/control_settings.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"
#include "vehicle/car_input.h"

namespace game {

/// Small labels on the on-screen controls naming the desktop key or gamepad button that does the
/// same: the gamepad's while one is connected, the keyboard's once a key has been pressed, and
/// none on a touch screen that has seen neither.
class ControlHints final : public platform::Component {
public:
    std::vector<std::pair<Action, platform::Ref<platform::Text>>> hints;

    void start() override;
    void update() override;

    enum class Shown { None, Keys, Gamepad };
    Shown shown() const { return mShown; }

private:
    void show(Shown what);

    KeyBindings mBindings = KeyBindings::defaults();
    bool mKeyboardSeen = false;
    Shown mShown = Shown::None;
    bool mPainted = false;
};

/// Tilt steering's neutral: the way the player holds the device when the level starts, and again
/// whenever the RECENTRE button (shown only in tilt mode) is pressed.
class TiltRecentre final : public platform::Component {
public:
    platform::Ref<CarInput> input;
    platform::Ref<platform::GameObject> button;

    /// Late in the frame, so the neutral is taken in the very frame the input starts.
    void lateUpdate() override;
    void Recentre();

private:
    bool mDone = false;
};

} // namespace game
