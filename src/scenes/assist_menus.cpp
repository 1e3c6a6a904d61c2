/*
 * Builds two dialogs on the canvas and puts a button for each into a panel that already exists.
 * Each dialog is made first, filled through its inner box, and last given its opening and closing
 * buttons, which share one utility object. The aid toggles read and write the engine's saved store
 * directly. The controls for fitting are instead handed to a menu component as references, and key
 * clicks go back to it. The handlers run long after these functions have returned, so they capture
 * references, pointers and values by copy.
 */
#include "scenes/assist_menus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "aids/aid_settings.h"
#include "game/control_settings.h"
#include "menus/control_fit_menu.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "progress/main_utility.h"
#include "scenes/ui_builders.h"

namespace scenes {

using platform::GameObject;
using platform::Ref;
using platform::Vec2;
namespace pal = ui::palette;

namespace {

// The dialog must have a child named "Box": the result of the lookup is used unchecked.
GameObject& boxOf(GameObject& dialog) { return dialog.transform().find("Box")->gameObject(); }

/// An opening button on `from`, and CLOSE at the bottom of the panel.
void openAndClose(GameObject& from, const std::string& opener, const std::string& label, Vec2 at, GameObject& panel,
                  Ref<game::MainUtility> util, float closeLift = 46)
{
    // A copy of this reference goes into both handlers, so the two buttons act on the same panel.
    Ref<GameObject> target(panel);
    ui::button(from, opener, label, ui::at({0.5f, 0}, at, {230, 60}), pal::kQuiet, 24)
        .onClick.add([util, target] { util->SetTrue(target); });
    ui::button(boxOf(panel), panel.name() + "Close", "CLOSE", ui::at({0.5f, 0}, {0, closeLift}, {220, 60}), pal::kDanger, 26)
        .onClick.add([util, target] { util->SetFalse(target); });
}

// Toggles fill two columns, left then right, and a new row starts after each pair: i = 3 gives x =
// 185 and y = -120 - 70 = -190.
void addAidsPanel(GameObject& canvas, GameObject& settingsBox, Ref<game::MainUtility> util)
{
    GameObject& panel = ui::dialog(canvas, "AidsPanel", "DRIVING AIDS", {760, 490});
    GameObject& box = boxOf(panel);
    platform::SavedStore* store = &canvas.scene().engine().store();
    int i = 0;
    for (game::aids::Aid aid : game::aids::kAllAids) {
        const float x = i % 2 == 0 ? -165.0f : 185.0f;
        const float y = -120.0f - 70.0f * static_cast<float>(i / 2);
        auto& t = ui::toggle(box, std::string("Aid ") + std::string(game::aids::label(aid)), std::string(game::aids::label(aid)),
                             ui::at({0.5f, 1}, {x, y}, {340, 44}));
        // Set before the handler below is attached, so showing the stored state cannot write it
        // back to the store.
        t.setIsOn(game::aids::isOn(*store, aid));
        t.onValueChanged.add([store, aid](bool on) { game::aids::setOn(*store, aid, on); });
        ++i;
    }
    openAndClose(settingsBox, "AidsButton", "DRIVING AIDS", {-250, 50}, panel, util);
}

/// A caption, a slider and the value it stands at, in one row of the fit panel.
platform::Slider& sliderRow(GameObject& box, const std::string& name, const std::string& caption, float y,
                            Ref<platform::Text>& value)
{
    // The row's three parts share `y`; the value text starts empty, and `value` is pointed at it
    // for the caller.
    ui::text(box, name + "Caption", caption, ui::at({0.5f, 1}, {-300, y}, {240, 40}), 22, platform::TextAnchor::MiddleLeft);
    auto& s = ui::slider(box, name, ui::at({0.5f, 1}, {10, y}, {300, 36}));
    auto& v = ui::text(box, name + "Value", "", ui::at({0.5f, 1}, {230, y}, {110, 40}), 24);
    v.color = pal::kGold;
    value = v;
    return s;
}

void addFitPanel(GameObject& canvas, GameObject& steeringBox, Ref<game::MainUtility> util)
{
    GameObject& panel = ui::dialog(canvas, "ControlFitPanel", "FIT CONTROLS", {1000, 640});
    GameObject& box = boxOf(panel);
    // Created without a parent, so the component does not sit under the panel that its buttons
    // show and hide.
    auto& menu = canvas.scene().createObject("ControlFitMenu").addComponent<game::ControlFitMenu>();
    menu.sensitivity = sliderRow(box, "TiltSensitivity", "TILT SENSITIVITY", -96, menu.sensitivityValue);
    menu.deadZone = sliderRow(box, "TiltDeadZone", "TILT DEAD ZONE", -140, menu.deadZoneValue);
    menu.touchScale = sliderRow(box, "TouchScale", "CONTROL SIZE", -184, menu.touchScaleValue);
    menu.leftHanded = ui::toggle(box, "LeftHanded", "LEFT-HANDED LAYOUT", ui::at({0.5f, 1}, {-110, -228}, {460, 40}));

    ui::text(box, "KeysCaption", "KEYS (click, then press the new key)", ui::at({0.5f, 1}, {0, -266}, {700, 34}), 22);
    Ref<game::ControlFitMenu> fit(menu);
    std::vector<GameObject*> keyButtons;
    for (std::size_t i = 0; i < game::kActions.size(); ++i) {
        const game::Action action = game::kActions[i];
        const float x = i % 2 == 0 ? -235.0f : 235.0f;
        // Rows are 44 apart for buttons 40 high. Ten actions end at -302 - 176 = -478; an eleventh
        // would land at -522, on the first gamepad line below.
        const float y = -302.0f - 44.0f * static_cast<float>(i / 2);
        auto& b = ui::button(box, "Key " + std::string(game::actionLabel(action)), std::string(game::actionLabel(action)), ui::at({0.5f, 1}, {x, y}, {450, 40}),
                             pal::kQuiet, 20);
        // `keyLabels` needs a slot for each entry of `kActions`, filled in the same order.
        menu.keyLabels[i] = b.gameObject().transform().find("Label")->gameObject().getComponent<platform::Text>();
        b.onClick.add([fit, action] { fit->Rebind(action); });
        keyButtons.push_back(&b.gameObject());
    }
    // The action waiting for its new key is the one marked.
    ui::markChoice(canvas.scene(), "KeyMarks", keyButtons, [fit] {
        // Gives -1, no choice, when the menu is gone or no key is awaited. Otherwise the action's
        // place in `kActions` is also its button's place in `keyButtons`, because the loop above
        // filled that list in the same order.
        const auto waiting = fit ? fit->waitingAction() : std::nullopt;
        if (!waiting) return -1;
        const auto at = std::find(game::kActions.begin(), game::kActions.end(), *waiting);
        return static_cast<int>(at - game::kActions.begin());
    });
    // Two short lines: one long line wraps into the key buttons where the canvas scale rounds
    // the font up (960 x 720).
    const char* pad[] = {"GAMEPAD   L-STICK steer   RT drive   LT back up   A brake   X gear",
                         "Y camera   B horn   RB lights   START pause"};
    for (int line = 0; line < 2; ++line)
        ui::text(box, line == 0 ? "GamepadHints" : "GamepadHints2", pad[line],
                 ui::at({0.5f, 1}, {0, -522.0f - 26.0f * static_cast<float>(line)}, {900, 26}), 18)
            .color = pal::kGold;
    openAndClose(steeringBox, "FitControlsButton", "FIT CONTROLS", {-250, 50}, panel, util, 40);
}

} // namespace

void addAssistPanels(GameObject& canvas, GameObject& settingsBox, GameObject& steeringBox, Ref<game::MainUtility> util)
{
    addAidsPanel(canvas, settingsBox, util);
    addFitPanel(canvas, steeringBox, util);
}

} // namespace scenes
