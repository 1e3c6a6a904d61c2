#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/input.h"

namespace platform {
class SavedStore;
}

namespace game {

/// How the controls fit the player's hands: tilt feel, on-screen control size and side, and the
/// desktop keys. Saved under dotted keys of their own, which the progress keys (plain words and
/// numbers) can never be; an absent key reads as the default, so an older save plays as before.
struct ControlFit {
    static constexpr std::string_view kTiltSensitivityKey = "Controls.TiltSensitivity";
    static constexpr std::string_view kTiltDeadZoneKey = "Controls.TiltDeadZone";
    static constexpr std::string_view kTouchScaleKey = "Controls.TouchScale";
    static constexpr std::string_view kLeftHandedKey = "Controls.LeftHanded";

    /// Percent of the standard tilt gain.
    static constexpr int kMinSensitivity = 50, kMaxSensitivity = 200, kDefaultSensitivity = 100;
    /// Percent of full steering ignored round the centre (hands are never perfectly still). Saved
    /// as the percent plus one, so that 0 % can be told from "never set".
    static constexpr int kMinDeadZone = 0, kMaxDeadZone = 30, kDefaultDeadZone = 4;
    /// Percent of the standard size of the on-screen driving controls.
    static constexpr int kMinTouchScale = 70, kMaxTouchScale = 140, kDefaultTouchScale = 100;

    int tiltSensitivity = kDefaultSensitivity;
    int tiltDeadZone = kDefaultDeadZone;
    int touchScale = kDefaultTouchScale;
    bool leftHanded = false;

    static ControlFit load(const platform::SavedStore& store);
    void save(platform::SavedStore& store) const;
};

/// What a desktop key (or a gamepad button) does in a level.
enum class Action { SteerLeft, SteerRight, Drive, Back, Brake, Reverse, Camera, Horn, Lights, Pause };
inline constexpr std::array<Action, 10> kActions{Action::SteerLeft, Action::SteerRight, Action::Drive, Action::Back,
                                                 Action::Brake, Action::Reverse, Action::Camera, Action::Horn,
                                                 Action::Lights, Action::Pause};

/// The key bound to each action. The arrow keys always steer and drive as well, and Esc always
/// pauses, so a player can never bind themselves out of driving or out of the pause panel.
class KeyBindings {
public:
    static KeyBindings defaults();
    /// A saved key that Esc or an arrow does for another action is mended to a free key.
    static KeyBindings load(const platform::SavedStore& store);

    platform::Key key(Action action) const { return mKeys[static_cast<std::size_t>(action)]; }
    /// Binds `key` to `action`; an action that had it takes `action`'s old key (a swap), or a free
    /// key when the old one is Esc or an arrow, which would only do what it always does. Saved.
    /// False, and nothing changed, for Esc or an arrow asked for another action than its own.
    bool bind(platform::SavedStore& store, Action action, platform::Key key);

private:
    platform::Key freeKey(Action action) const;
    std::array<platform::Key, kActions.size()> mKeys{};
};

/// The action Esc or an arrow key always does, whatever the bindings.
std::optional<Action> fixedAction(platform::Key key);

/// "Keys.SteerLeft" ...: the saved key holds the key's number plus one (0: not rebound).
std::string bindingKey(Action action);
/// "STEER LEFT" ...
std::string_view actionLabel(Action action);
/// "A", "SPACE", "ESC" ...
std::string keyLabel(platform::Key key);
/// The gamepad control for the action ("RT", "LT", "A" ...), or "" when it has none.
std::string_view gamepadLabel(Action action);

} // namespace game
