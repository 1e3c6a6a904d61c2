/*
 * Loads and saves the control settings and key bindings, and gives actions and keys their
 * on-screen names. Numbers in the store lean on 0 meaning absent, so values for which 0 is
 * meaningful are shifted up by one on saving and back down on loading. Bindings start from the
 * defaults, take the saved keys over them and are then mended, so that no action is left on a key
 * fixed to another. Loading and rebinding share the same test for fixed keys and the same search
 * for a free one.
 */
#include "game/control_settings.h"

#include <algorithm>

#include "platform/store/saved_store.h"

namespace game {

using platform::Key;

namespace {

// A stored 0 gives the fallback before any clamping, so lo must be above 0 for each setting read
// here. Other values are pulled into range: a touch scale of 500 reads as 140.
int readPercent(const platform::SavedStore& store, std::string_view key, int lo, int hi, int fallback)
{
    const int v = store.getInt(key);
    return v == 0 ? fallback : std::clamp(v, lo, hi);
}

} // namespace

ControlFit ControlFit::load(const platform::SavedStore& store)
{
    ControlFit f;
    f.tiltSensitivity = readPercent(store, kTiltSensitivityKey, kMinSensitivity, kMaxSensitivity, kDefaultSensitivity);
    // Range and fallback are shifted with the stored value: absent gives 5 - 1 = 4 percent, while
    // a stored 1 gives 0 percent.
    f.tiltDeadZone = readPercent(store, kTiltDeadZoneKey, kMinDeadZone + 1, kMaxDeadZone + 1, kDefaultDeadZone + 1) - 1;
    f.touchScale = readPercent(store, kTouchScaleKey, kMinTouchScale, kMaxTouchScale, kDefaultTouchScale);
    f.leftHanded = store.getInt(kLeftHandedKey) != 0;
    return f;
}

void ControlFit::save(platform::SavedStore& store) const
{
    // Clamping on the way out also keeps 0 from being stored, which would read back as the
    // default.
    store.setInt(kTiltSensitivityKey, std::clamp(tiltSensitivity, kMinSensitivity, kMaxSensitivity));
    store.setInt(kTiltDeadZoneKey, std::clamp(tiltDeadZone, kMinDeadZone, kMaxDeadZone) + 1);
    store.setInt(kTouchScaleKey, std::clamp(touchScale, kMinTouchScale, kMaxTouchScale));
    store.setInt(kLeftHandedKey, leftHanded ? 1 : 0);
}

KeyBindings KeyBindings::defaults()
{
    KeyBindings b;
    // Listed in the order of Action, whose values index this array: a new or moved action needs
    // its key at the same position.
    b.mKeys = {Key::A, Key::D, Key::W, Key::S, Key::Space, Key::R, Key::C, Key::H, Key::L, Key::Escape};
    return b;
}

std::optional<Action> fixedAction(Key key)
{
    switch (key) {
    case Key::Escape: return Action::Pause;
    case Key::LeftArrow: return Action::SteerLeft;
    case Key::RightArrow: return Action::SteerRight;
    case Key::UpArrow: return Action::Drive;
    case Key::DownArrow: return Action::Back;
    default: return std::nullopt;
    }
}

namespace {
// An action may hold its own fixed key, as Pause holds Escape by default; only a different action
// is refused it.
bool fixedForAnother(Key key, Action action)
{
    const auto fixed = fixedAction(key);
    return fixed && *fixed != action;
}
} // namespace

KeyBindings KeyBindings::load(const platform::SavedStore& store)
{
    KeyBindings b = defaults();
    for (Action a : kActions) {
        // An absent binding becomes -1 here and fails the range check, as does a number past the
        // last key, so the default stays.
        const int v = store.getInt(bindingKey(a)) - 1;
        if (v >= 0 && v < static_cast<int>(Key::Count)) b.mKeys[static_cast<std::size_t>(a)] = static_cast<Key>(v);
    }
    // Older saves could hand Esc to another action by a swap: that action had no key of its own.
    for (Action a : kActions)
        if (fixedForAnother(b.key(a), a)) b.mKeys[static_cast<std::size_t>(a)] = b.freeKey(a);
    return b;
}

// Prefers the action's default key, then takes the first one from Key::A upwards that is neither
// fixed nor bound. The action's present key counts as bound too, so the result differs from it.
Key KeyBindings::freeKey(Action action) const
{
    const auto taken = [this](Key k) {
        return fixedAction(k) || std::find(mKeys.begin(), mKeys.end(), k) != mKeys.end();
    };
    const Key own = defaults().key(action);
    if (!taken(own)) return own;
    for (int k = static_cast<int>(Key::A); k < static_cast<int>(Key::Count); ++k)
        if (!taken(static_cast<Key>(k))) return static_cast<Key>(k);
    return own; // ten actions never take every key
}

bool KeyBindings::bind(platform::SavedStore& store, Action action, Key key)
{
    if (fixedForAnother(key, action)) return false;
    // Read before the overwrite below, since the displaced action is to receive this key.
    const Key old = this->key(action);
    mKeys[static_cast<std::size_t>(action)] = key;
    // Two actions on one key after a kill between these writes is harmless: both fire.
    for (Action other : kActions) {
        if (other == action || this->key(other) != key) continue;
        // Example from the defaults: binding Pause to W displaces Drive, but the old key is
        // Escape, which Drive may not hold. W now belongs to Pause and A to SteerLeft, so Drive
        // gets B.
        const Key given = fixedForAnother(old, other) ? freeKey(other) : old;
        mKeys[static_cast<std::size_t>(other)] = given;
        store.setInt(bindingKey(other), static_cast<int>(given) + 1);
    }
    store.setInt(bindingKey(action), static_cast<int>(key) + 1);
    return true;
}

// These strings are the save format: changing one makes the player's saved binding for that action
// read as absent.
std::string bindingKey(Action action)
{
    switch (action) {
    case Action::SteerLeft: return "Keys.SteerLeft";
    case Action::SteerRight: return "Keys.SteerRight";
    case Action::Drive: return "Keys.Drive";
    case Action::Back: return "Keys.Back";
    case Action::Brake: return "Keys.Brake";
    case Action::Reverse: return "Keys.Reverse";
    case Action::Camera: return "Keys.Camera";
    case Action::Horn: return "Keys.Horn";
    case Action::Lights: return "Keys.Lights";
    case Action::Pause: return "Keys.Pause";
    }
    return "Keys.Unknown";
}

std::string_view actionLabel(Action action)
{
    switch (action) {
    case Action::SteerLeft: return "STEER LEFT";
    case Action::SteerRight: return "STEER RIGHT";
    case Action::Drive: return "DRIVE";
    case Action::Back: return "BACK UP";
    case Action::Brake: return "BRAKE";
    case Action::Reverse: return "GEAR D/R";
    case Action::Camera: return "CAMERA";
    case Action::Horn: return "HORN";
    case Action::Lights: return "LIGHTS";
    case Action::Pause: return "PAUSE";
    }
    return "";
}

std::string keyLabel(Key key)
{
    const int k = static_cast<int>(key);
    // The key's number is added to 'A' directly, so this needs Key::A to be 0 and the letters to
    // be in sequence.
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) return std::string(1, static_cast<char>('A' + k));
    if (k >= static_cast<int>(Key::Alpha0) && k <= static_cast<int>(Key::Alpha9))
        return std::string(1, static_cast<char>('0' + k - static_cast<int>(Key::Alpha0)));
    // F1 has offset 0 in its run, hence the 1 added for the label.
    if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12)) return "F" + std::to_string(k - static_cast<int>(Key::F1) + 1);
    switch (key) {
    case Key::Space: return "SPACE";
    case Key::Escape: return "ESC";
    case Key::Return: return "ENTER";
    case Key::Backspace: return "BKSP";
    case Key::Tab: return "TAB";
    case Key::LeftShift: return "L-SHIFT";
    case Key::RightShift: return "R-SHIFT";
    case Key::LeftControl: return "L-CTRL";
    case Key::RightControl: return "R-CTRL";
    case Key::UpArrow: return "UP";
    case Key::DownArrow: return "DOWN";
    case Key::LeftArrow: return "LEFT";
    case Key::RightArrow: return "RIGHT";
    default: return "?";
    }
}

std::string_view gamepadLabel(Action action)
{
    switch (action) {
    case Action::SteerLeft:
    case Action::SteerRight: return "L-STICK";
    case Action::Drive: return "RT";
    case Action::Back: return "LT";
    case Action::Brake: return "A";
    case Action::Reverse: return "X";
    case Action::Camera: return "Y";
    case Action::Horn: return "B";
    case Action::Lights: return "RB";
    case Action::Pause: return "START";
    }
    return "";
}

} // namespace game
