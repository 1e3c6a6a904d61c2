#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

class LevelReport;
class PauseMen;

/// What a phone does for a level being played: the screen stays on until the run ends, a short buzz marks a counted hit and a longer one a completed level (unless
/// switched off in settings), a level steered by tilt lets the device ask for the motion
/// sensor, and the level pauses while the game is hidden (another app, a
/// call) and goes on when it is back, the clock held meanwhile. Does nothing on a desktop.
class LevelDevice final : public platform::Component {
public:
    static constexpr int kHitBuzzMs = 60;
    static constexpr int kCompletedBuzzMs = 200;

    platform::Ref<PauseMen> pauseMen;
    platform::Ref<platform::GameObject> pauseButton;
    platform::Ref<platform::GameObject> resumeButton;

    void start() override;
    void update() override;
    void onDestroy() override;

    /// Vibration on a counted hit and a completed level, as saved.
    static bool vibrationOn(const platform::SavedStore& store);
    static void setVibrationOn(platform::SavedStore& store, bool on);

private:
    void hiddenChanged(bool hidden);
    void buzz(int ms);

    platform::Ref<LevelReport> mReport;
    int mHits = 0;
    bool mCompleted = false;
    bool mPausedWhileHidden = false;
    int mListener = 0;
};

} // namespace game
