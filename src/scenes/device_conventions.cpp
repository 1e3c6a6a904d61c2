/*
 * Adds what a scene needs on a handheld device: a hint for leaving with the back gesture, a link
 * to the pause controls in levels, and a settings panel for the device's own abilities. Each
 * function creates the widgets first and then hands them to a game component that drives them.
 * Both depend on what is already there, so they run after the scene's own controls and settings
 * box are built.
 */
#include "scenes/device_conventions.h"

#include "menus/back_gesture.h"
#include "menus/device_settings.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "progress/main_utility.h"
#include "progress/level_device.h"
#include "scenes/ui_builders.h"
#include "vehicle/desktop_controls.h"

namespace scenes {

void addDeviceConventions(platform::Scene& scene)
{
    // Above every panel of the scene: the hint must show whatever is open.
    platform::GameObject& canvas = ui::canvas(scene, "DeviceCanvas", 50);
    auto& hint = ui::panel(canvas, "LeaveHint", ui::at({0.5f, 0.5f}, {0, 0}, {620, 84}), {0.05f, 0.06f, 0.09f, 0.92f});
    ui::text(hint.gameObject(), "LeaveHintText", "PRESS BACK AGAIN TO LEAVE", ui::fill(), 30);
    // The hint lies over the middle of the screen and must not take presses meant for what is
    // under it.
    hint.raycastTarget = false;
    hint.gameObject().setActive(false);
    scene.createObject("BackGesture").addComponent<game::BackGesture>().leaveHint = hint.gameObject();

    // Scenes without DesktopControls end here and get only the back gesture. Otherwise the first
    // one found supplies the pause widgets, so its fields must be filled before this call.
    const auto controls = scene.findObjectsOfType<game::DesktopControls>();
    if (controls.empty()) return;
    auto& level = scene.createObject("LevelDevice").addComponent<game::LevelDevice>();
    level.pauseMen = controls.front()->pauseMen;
    level.pauseButton = controls.front()->pauseButton;
    level.resumeButton = controls.front()->resumeButton;
}

void addDevicePanel(platform::GameObject& canvas, platform::GameObject& settingsBox, platform::Ref<game::MainUtility> util)
{
    namespace pal = ui::palette;
    platform::Device& device = canvas.scene().engine().device();
    // With neither ability there is nothing to set, so neither the panel nor the button that opens
    // it is created.
    if (!device.canVibrate() && !device.canExchangeFiles()) return;
    platform::GameObject& panel = ui::dialog(canvas, "DevicePanel", "PHONE", {760, 470});
    platform::GameObject& box = panel.transform().find("Box")->gameObject();
    auto& settings = canvas.scene().createObject("DeviceSettings").addComponent<game::DeviceSettings>();
    settings.panel = panel;
    // Without vibration this field keeps its default. The rows have fixed positions, so a missing
    // one leaves a space and the others do not move.
    if (device.canVibrate())
        settings.vibration = ui::toggle(box, "Vibration", "VIBRATION ON HITS AND ON PARKING", ui::at({0.5f, 1}, {-30, -110}, {560, 44}));
    settings.size = ui::text(box, "ProgressSize", "", ui::at({0.5f, 1}, {0, -170}, {680, 40}), 26);
    platform::Ref<game::DeviceSettings> bound(settings);
    if (device.canExchangeFiles()) {
        ui::button(box, "ExportButton", "EXPORT", ui::at({0.5f, 1}, {-130, -235}, {230, 60}), pal::kButton, 26)
            .onClick.add(bound, &game::DeviceSettings::Export);
        ui::button(box, "ImportButton", "IMPORT", ui::at({0.5f, 1}, {130, -235}, {230, 60}), pal::kButton, 26)
            .onClick.add(bound, &game::DeviceSettings::Import);
    }
    auto& status = ui::text(box, "ExchangeStatus", "", ui::at({0.5f, 1}, {0, -295}, {700, 36}), 20);
    status.color = pal::kGold;
    settings.status = status;
    auto& notice = ui::text(box, "StorageNotice", "", ui::at({0.5f, 1}, {0, -335}, {700, 36}), 20);
    notice.color = pal::kWarn;
    settings.storageNotice = notice;
    ui::button(box, "DevicePanelClose", "CLOSE", ui::at({0.5f, 0}, {0, 50}, {220, 60}), pal::kDanger, 26)
        .onClick.add(bound, &game::DeviceSettings::Close);
    // The click handler runs long after this function returns, so it holds its own copies of both
    // references.
    platform::Ref<platform::GameObject> target(panel);
    ui::button(settingsBox, "DeviceButton", "PHONE", ui::at({0.5f, 0}, {250, 50}, {230, 60}), pal::kQuiet, 24)
        .onClick.add([util, target] { util->SetTrue(target); });
}

} // namespace scenes
