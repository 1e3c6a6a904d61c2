#include "progress/level_device.h"

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "progress/parking_manager.h"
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
    platform::Device& device = engine().device();
    // Playing: the HUD's pause or the pause panel's resume can be pressed; an end panel is
    // not play, and the phone may sleep over it.
    const bool playing = (pauseButton && ui().canPress(*pauseButton)) || (resumeButton && ui().canPress(*resumeButton));
    device.keepScreenOn(playing);

    if (!mManager) {
        // The course shown is the one whose controller is active.
        if (platform::GameObject* m = scene().findWithTag("Manager")) mManager = m->getComponent<ParkingManager>();
        if (!mManager) return;
        mHits = mManager->CollisionCount;
    }
    if (mManager->CollisionCount > mHits) buzz(kHitBuzzMs);
    mHits = mManager->CollisionCount;
    if (mManager->FinisheD && !mCompleted) buzz(kCompletedBuzzMs);
    mCompleted = mManager->FinisheD;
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
