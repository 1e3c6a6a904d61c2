/*
 * Loads the saved fit and key bindings into the panel's widgets, then writes changes back as they
 * happen. Sliders and the toggle change `mFit` and go through `save`, which also redraws the
 * labels. Keys take another path: `Rebind` marks an action as waiting, and `update` looks for the
 * key press that ends the wait.
 */
#include "menus/control_fit_menu.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/strings.h"

namespace game {

using platform::Key;

void ControlFitMenu::start()
{
    mFit = ControlFit::load(store());
    mBindings = KeyBindings::load(store());
    // The listeners hold this reference and test it, so a widget that outlives the panel does not
    // write into a destroyed component.
    platform::Ref<ControlFitMenu> self(this);
    auto wire = [&](const platform::Ref<platform::Slider>& slider, int lo, int hi, int now, int ControlFit::*field) {
        if (!slider) return;
        slider->minValue = static_cast<float>(lo);
        slider->maxValue = static_cast<float>(hi);
        slider->wholeNumbers = true;
        slider->setValue(static_cast<float>(now));
        // Added after the starting value is set, so filling in the slider does not trigger a save.
        slider->onValueChanged.add([self, field](float v) {
            if (!self) return;
            // Rounds instead of truncating: 49.9999 from the slider is stored as 50, not 49.
            self->mFit.*field = static_cast<int>(std::lround(v));
            self->save();
        });
    };
    wire(sensitivity, ControlFit::kMinSensitivity, ControlFit::kMaxSensitivity, mFit.tiltSensitivity, &ControlFit::tiltSensitivity);
    wire(deadZone, ControlFit::kMinDeadZone, ControlFit::kMaxDeadZone, mFit.tiltDeadZone, &ControlFit::tiltDeadZone);
    wire(touchScale, ControlFit::kMinTouchScale, ControlFit::kMaxTouchScale, mFit.touchScale, &ControlFit::touchScale);
    if (leftHanded) {
        leftHanded->setIsOn(mFit.leftHanded);
        leftHanded->onValueChanged.add([self](bool on) {
            if (!self) return;
            self->mFit.leftHanded = on;
            self->save();
        });
    }
    refresh();
}

void ControlFitMenu::save()
{
    mFit.save(store());
    refresh();
}

void ControlFitMenu::refresh()
{
    if (sensitivityValue) sensitivityValue->text = std::to_string(mFit.tiltSensitivity) + "%";
    if (deadZoneValue) deadZoneValue->text = std::to_string(mFit.tiltDeadZone) + "%";
    if (touchScaleValue) touchScaleValue->text = std::to_string(mFit.touchScale) + "%";
    for (Action a : kActions) {
        const auto& label = keyLabels[static_cast<std::size_t>(a)];
        if (!label) continue;
        const bool waiting = mWaiting == a;
        label->text = std::string(actionLabel(a)) + "   " + (waiting ? std::string("PRESS A KEY") : keyLabel(mBindings.key(a)));
    }
}

void ControlFitMenu::Rebind(Action action)
{
    // Pressing another action's button during a wait moves the wait to that action.
    mWaiting = mWaiting == action ? std::nullopt : std::optional<Action>(action);
    refresh();
}

void ControlFitMenu::update()
{
    if (!mWaiting) return;
    const platform::Input& in = input();
    // Tested before the scan below, so Escape ends the wait and is never offered to `bind`.
    if (in.getKeyDown(Key::Escape)) {
        mWaiting.reset();
        refresh();
        return;
    }
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        // An arrow keeps its own action: the panel waits on for another key.
        if (!in.getKeyDown(static_cast<Key>(k)) || !mBindings.bind(store(), *mWaiting, static_cast<Key>(k))) continue;
        mWaiting.reset();
        refresh();
        return;
    }
}

} // namespace game
