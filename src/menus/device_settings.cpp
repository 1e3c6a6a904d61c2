/*
 * Runs the panel for vibration, the size of the saved progress, and its export and import. Export
 * finishes within one call, while import is split: `Import` opens the picker, and `update` polls
 * for the chosen file and passes it to `imported`. A successful import is remembered in
 * `mImported`, so that `Close` rebuilds the scene.
 */
#include "menus/device_settings.h"

#include <system_error>

#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/progress_exchange.h"
#include "platform/strings.h"
#include "progress/level_device.h"

namespace game {

namespace {
std::filesystem::path storeFile(const platform::Engine& engine) { return engine.config().dataDir / "progress.db"; }
} // namespace

std::string DeviceSettings::sizeLabel(std::uintmax_t bytes)
{
    // Kilobytes round up, so a single byte shows as 1 KB. From 1,024,000 bytes the label changes
    // to megabytes, starting at "1.0 MB".
    if (bytes < 1000 * 1024) return platform::format("%ju KB", (bytes + 1023) / 1024);
    return platform::format("%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

void DeviceSettings::start()
{
    if (vibration) {
        // Set without notifying, so showing the saved choice does not write it back.
        vibration->setIsOnWithoutNotify(LevelDevice::vibrationOn(store()));
        platform::SavedStore* saved = &store();
        vibration->onValueChanged.add([saved](bool on) { LevelDevice::setVibrationOn(*saved, on); });
    }
    showSize();
}

void DeviceSettings::showSize()
{
    if (!size) return;
    size->text = store().persistent() ? "SAVED PROGRESS  " + sizeLabel(platform::progressFileBytes(storeFile(engine())))
                                      : "SAVED PROGRESS  NOT KEPT ON THIS DEVICE";
}

void DeviceSettings::update()
{
    if (storageNotice) storageNotice->text = engine().device().storageNotice();
    if (auto chosen = engine().device().takeChosenFile()) imported(*chosen);
}

void DeviceSettings::Export()
{
    std::string error;
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "velmora-progress.db";
    // The file is handed out only if writing it succeeded; `&&` skips the second step otherwise.
    const bool done = platform::exportProgress(store(), storeFile(engine()), out, error) &&
                      engine().device().exportFile(out.string(), "velmora-progress.db");
    // A failed hand-over sets no error text of its own, so an empty one gets a reason here.
    if (!done && error.empty()) error = "this device cannot hand out files";
    if (status) status->text = done ? "PROGRESS EXPORTED AS velmora-progress.db" : "NOT EXPORTED: " + error;
    if (!done) log().warning("settings: progress not exported: " + error);
    showSize();
}

void DeviceSettings::Import() { engine().device().pickFile(); }

void DeviceSettings::imported(const std::string& path)
{
    const platform::ImportOutcome outcome = platform::importProgress(store(), storeFile(engine()), path, log());
    std::error_code ec;
    // The picked file is removed whether or not it was accepted, but only after the import has
    // read it. With `ec`, a failed removal is ignored instead of throwing.
    std::filesystem::remove(path, ec);
    if (outcome.imported) {
        mImported = true;
        if (status) status->text = platform::format("PROGRESS IMPORTED (%zu VALUES)", outcome.keys);
    } else {
        log().warning("settings: progress file refused: " + outcome.reason);
        // The reason may quote the file: a line of the panel, not the whole of it.
        constexpr std::size_t kShown = 90;
        // A reason of 120 characters is cut to 90 plus the dots; the log line above keeps it
        // whole.
        const std::string reason = outcome.reason.size() > kShown ? outcome.reason.substr(0, kShown) + "..." : outcome.reason;
        if (status) status->text = "NOT IMPORTED: " + reason;
    }
    showSize();
}

void DeviceSettings::Close()
{
    if (panel) panel->setActive(false);
    // Nothing is kept between scenes: the screen built again shows the progress taken in.
    if (mImported) engine().scenes().loadScene(engine().scenes().activeSceneName());
}

} // namespace game
