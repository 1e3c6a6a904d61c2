#include "progress/level_device.h"

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "progress/level_result.h"
#include "progress/pause_men.h"

namespace game {

bool LevelDevice::vibrationOn(const platform::SavedStore& store) { return store.getInt(keys::kVibrationOff) == 0; }

void LevelDevice::setVibrationOn(platform::SavedStore& store, bool on) { store.setInt(keys::kVibrationOff, on ? 0 : 1); }

void LevelDevice::start()
{
    mListener = engine().device().addHiddenListener([this](bool hidden) { hiddenChanged(hidden); });
    // Tilt steering reads the motion sensor: where the device asks leave for it, now is when.
    if (store().getInt(keys::kControll) == saved(ControlMode::Tilt)) engine().device().askMotion();
}

void LevelDevice::onDestroy()
{
    engine().device().removeHiddenListener(mListener);
    engine().device().keepScreenOn(false);
}

void LevelDevice::buzz(int ms)
{
    if (vibrationOn(store())) engine().device().vibrate(ms);
}

void LevelDevice::update()
{
    if (!mReport) {
        mReport = findLevelReport(scene());
        if (!mReport) return;
        mHits = mReport->result().collisions;
    }
    const LevelResult& run = mReport->result();
    // Play lasts until the run ends, paused or not; the phone may sleep over an end panel.
    engine().device().keepScreenOn(run.running());
    if (run.collisions > mHits) buzz(kHitBuzzMs);
    mHits = run.collisions;
    if (run.completed() && !mCompleted) buzz(kCompletedBuzzMs);
    mCompleted = run.completed();
}

void LevelDevice::hiddenChanged(bool hidden)
{
    if (!pauseMen) return;
    if (hidden) {
        // Only a level in play is paused, and only one the player had not paused already.
        if (pauseButton && ui().canPress(*pauseButton)) {
            pauseMen->Pause();
            mPausedWhileHidden = true;
        }
        return;
    }
    if (!mPausedWhileHidden) return;
    mPausedWhileHidden = false;
    if (resumeButton && ui().canPress(*resumeButton)) pauseMen->Resume();
}

} // namespace game
