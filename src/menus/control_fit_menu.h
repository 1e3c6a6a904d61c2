#pragma once

#include <array>
#include <optional>

#include "game/control_settings.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

namespace game {

/// The panel where the controls are fitted to the player: tilt sensitivity and dead zone,
/// on-screen control size, left-handed layout, and the desktop keys (press a key's button, then
/// the new key; Esc gives up). Every change is saved at once.
class ControlFitMenu final : public platform::Component {
public:
    platform::Ref<platform::Slider> sensitivity, deadZone, touchScale;
    platform::Ref<platform::Text> sensitivityValue, deadZoneValue, touchScaleValue;
    platform::Ref<platform::Toggle> leftHanded;
    std::array<platform::Ref<platform::Text>, kActions.size()> keyLabels;

    void start() override;
    void update() override;

    /// Waits for the next key to bind to `action` (a second press of the same button gives up).
    void Rebind(Action action);
    bool waitingForKey() const { return mWaiting.has_value(); }
    /// The action whose new key is awaited, if any.
    std::optional<Action> waitingAction() const { return mWaiting; }
    const KeyBindings& bindings() const { return mBindings; }
    const ControlFit& fit() const { return mFit; }

private:
    void refresh();
    void save();

    ControlFit mFit;
    KeyBindings mBindings = KeyBindings::defaults();
    std::optional<Action> mWaiting;
};

} // namespace game
