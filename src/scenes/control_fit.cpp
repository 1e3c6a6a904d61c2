/*
 * Applies the player's saved control settings to a level whose widgets already exist. The tilt
 * values go into the car input; the widgets then pass through a height limit for the left column,
 * a common scaling and an optional mirroring, and get their hint labels last. The order matters,
 * because the height limit is worked out as a share of the scale that follows it. Rectangles are
 * changed relative to their current values, so a second run would scale them again.
 */
#include "scenes/control_fit.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/control_settings.h"
#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "scenes/ui_builders.h"
#include "vehicle/car_input.h"
#include "vehicle/control_hints.h"

namespace scenes {

using game::Action;
using platform::GameObject;

namespace {

// Such a rectangle is a container without a corner of its own: its sizeDelta is a margin against
// the parent, not a size to scale.
bool fillsParent(const platform::RectTransform& r) { return r.anchorMin == platform::Vec2(0, 0) && r.anchorMax == platform::Vec2(1, 1); }

/// A small gold label in the top corner of a control, filled in by ControlHints.
platform::Text& hint(GameObject& control)
{
    auto& t = ui::text(control, control.name() + " Hint", "", ui::pinned({1, 1}, {-8, -4}, {110, 26}), 17.0f,
                       platform::TextAnchor::UpperRight);
    t.color = ui::palette::kGold;
    t.bold = true;
    t.raycastTarget = false;
    t.gameObject().setActive(false);
    return t;
}

} // namespace

// Recursion goes only through containers that fill their parent. A widget with other anchors is
// changed as a unit and its children are not visited; a child without a RectTransform is skipped
// with everything below it.
void resizeAndMirror(GameObject& root, float scale, bool mirror)
{
    for (platform::Transform* child : root.transform().children()) {
        auto* r = child->gameObject().getComponent<platform::RectTransform>();
        if (!r) continue;
        if (fillsParent(*r)) {
            resizeAndMirror(child->gameObject(), scale, mirror);
            continue;
        }
        if (r->anchorMin.y >= 1.0f) continue;
        // Size and offset grow together, so at 1.5 a {200, 90} button at {30, 40} becomes {300,
        // 135} at {45, 60}.
        r->sizeDelta *= scale;
        r->anchoredPosition *= scale;
        // Qualified because the bool parameter hides the function of the same name.
        if (mirror) scenes::mirror(*r);
    }
}

void mirror(platform::RectTransform& r)
{
    // Kept because anchorMin.x is overwritten before anchorMax.x needs it: anchors 0.2 to 0.5
    // become 0.5 to 0.8.
    const float lo = r.anchorMin.x;
    r.anchorMin.x = 1.0f - r.anchorMax.x;
    r.anchorMax.x = 1.0f - lo;
    r.pivot.x = 1.0f - r.pivot.x;
    r.anchoredPosition.x = -r.anchoredPosition.x;
}

namespace {

platform::RectTransform& rectOf(platform::GameObject& go) { return *go.getComponent<platform::RectTransform>(); }

/// The horn and lights sit just above what steers, and that column grows with the control size
/// only as far as the map above it leaves room (the wheel, already the size of a hand, grows
/// least).
void stackLeftColumn(const LevelUi& ui, platform::GameObject& recentre, int mode, float scale)
{
    constexpr float kGap = 20.0f;
    const float steerTop = mode == game::saved(game::ControlMode::SteeringWheel)  ? 330.0f
                           : mode == game::saved(game::ControlMode::Tilt) ? 130.0f
                                                                           : 210.0f;
    const float hornHeight = rectOf(ui.horn->gameObject()).sizeDelta.y;
    for (platform::GameObject* go : {&ui.horn->gameObject(), &ui.lights->gameObject()})
        rectOf(*go).anchoredPosition.y = steerTop + kGap;
    // For the wheel and a horn 100 high the room allows 450 / (330 + 20 + 100) = 1. A scale of
    // 1.25 then gives a fit of 0.8, and the later scaling brings the column back to 1.
    const float fit = std::min(scale, kLeftColumnRoom / (steerTop + kGap + hornHeight)) / scale;
    if (fit >= 1.0f) return;
    // resizeAndMirror's `scale` follows: the column ends at `fit` of it.
    for (platform::GameObject* go : {&ui.steerLeft->gameObject(), &ui.steerRight->gameObject(), &ui.steeringWheelPicture->gameObject(),
                                     &recentre, &ui.horn->gameObject(), &ui.lights->gameObject()}) {
        rectOf(*go).sizeDelta *= fit;
        rectOf(*go).anchoredPosition *= fit;
    }
}

} // namespace

void fitControls(platform::Scene& scene, const LevelUi& ui, platform::Ref<game::CarInput> input)
{
    const game::ControlFit fit = game::ControlFit::load(scene.engine().store());
    // A percentage of the current gain, so 100 leaves it alone. The dead zone below is replaced
    // instead: 5 becomes 0.05.
    input->accelSensibility *= static_cast<float>(fit.tiltSensitivity) / 100.0f;
    input->tiltDeadZone = static_cast<float>(fit.tiltDeadZone) / 100.0f;

    // Tilt steering leaves the arrows' corner free: the recentre button takes it.
    auto& recentre = ui::button(*ui.controller, "Recentre", "RECENTRE", ui::pinned({0, 0}, {30, 40}, {200, 90}),
                                ui::palette::kQuiet, 24.0f);
    recentre.gameObject().setActive(false);
    auto& tilt = scene.createObject("TiltRecentre").addComponent<game::TiltRecentre>();
    tilt.input = input;
    tilt.button = recentre.gameObject();
    recentre.onClick.add(platform::Ref<game::TiltRecentre>(tilt), &game::TiltRecentre::Recentre);

    const float scale = static_cast<float>(fit.touchScale) / 100.0f;
    stackLeftColumn(ui, recentre.gameObject(), scene.engine().store().getInt(game::keys::kControll), scale);
    resizeAndMirror(*ui.controller, scale, fit.leftHanded);
    if (fit.leftHanded) {
        // The mirror moves the arrows' corner, not their meaning: "<" stays on the left.
        auto& left = *ui.steerLeft->gameObject().getComponent<platform::RectTransform>();
        auto& right = *ui.steerRight->gameObject().getComponent<platform::RectTransform>();
        // Only the offsets are exchanged, which relies on both arrows having the same anchors,
        // pivot and size. Offsets 30 and 230 are mirrored to -30 and -230, and the swap puts "<"
        // at -230, on the left again.
        std::swap(left.anchoredPosition, right.anchoredPosition);
    }

    auto& hints = scene.createObject("ControlHints").addComponent<game::ControlHints>();
    const std::pair<Action, platform::Ref<platform::Button>> controls[] = {
        {Action::Drive, ui.accelerator}, {Action::Brake, ui.brake},        {Action::Reverse, ui.reverse},
        {Action::SteerLeft, ui.steerLeft}, {Action::SteerRight, ui.steerRight}, {Action::Camera, ui.camera},
        {Action::Horn, ui.horn},          {Action::Pause, ui.pause},
    };
    for (const auto& [action, button] : controls) hints.hints.emplace_back(action, hint(button->gameObject()));
    hints.hints.emplace_back(Action::Lights, hint(ui.lights->gameObject()));
}

} // namespace scenes
