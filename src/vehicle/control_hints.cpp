/*
 * Labels the on-screen controls with the matching key or gamepad button, and sets the tilt neutral
 * when a level's input starts. Labels are rewritten only when the kind shown changes, and the tilt
 * part waits until CarInput has started.
 */
#include "vehicle/control_hints.h"

#include "game/saved_values.h"
#include "platform/engine.h"
#include "vehicle/car_input.h"

namespace game {

void ControlHints::start() { mBindings = KeyBindings::load(store()); }

void ControlHints::show(Shown what)
{
    // mShown already begins as None, so without mPainted a first call with None would return
    // before hiding the empty labels.
    if (what == mShown && mPainted) return;
    mShown = what;
    mPainted = true;
    for (const auto& [action, text] : hints) {
        if (!text) continue;
        const std::string label = what == Shown::Gamepad ? std::string(gamepadLabel(action))
                                  : what == Shown::Keys  ? keyLabel(mBindings.key(action))
                                                         : std::string();
        text->text = label;
        text->gameObject().setActive(!label.empty());
    }
}

void ControlHints::update()
{
    const platform::Input& in = input();
    if (in.anyKeyDown()) mKeyboardSeen = true;
    show(in.gamepadConnected() ? Shown::Gamepad : mKeyboardSeen ? Shown::Keys : Shown::None);
}

void TiltRecentre::lateUpdate()
{
    if (!input || !input->started) return;
    const bool tilt = input->controllType == saved(ControlMode::Tilt);
    if (button) button->setActive(tilt);
    if (!mDone && tilt) Recentre(); // as held when the level begins
    // Set in every mode, so a later switch to tilt does not recentre by itself.
    mDone = true;
}

void TiltRecentre::Recentre()
{
    if (input) input->ResetAxes();
}

} // namespace game
