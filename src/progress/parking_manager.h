#pragma once

#include <string>

#include "game/vehicle_type.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"
#include "progress/level_intro.h"
#include "progress/level_result.h"

namespace game {

/// What reported a collision to the level controller.
enum class CollisionSource {
    Obstacle,  // the fourth collision also freezes the vehicle
    ParkedCar, // the vehicle keeps rolling
};

/// Runs one parking level: the 4-second hold in the marked place, the level clock, the award
/// by collisions, best time and unlock. Sits on the level's object tagged "Manager", where it
/// publishes the run's one result (LevelReport) for everything that shows or follows the level.
class ParkingManager final : public platform::Component {
public:
    static constexpr float kHoldSeconds = 4.0f;
    /// The counted collision that fails the level.
    static constexpr int kFailingCollision = 4;

    bool t1 = false, t2 = false, t3 = false, t0 = false;
    bool tFront = false;
    bool tBack = false;
    platform::Ref<platform::GameObject> FinishMenu;
    platform::Ref<platform::GameObject> TimerCountMen;
    platform::Ref<platform::GameObject> Controller;
    platform::Ref<platform::GameObject> FailedMenu;
    int CollisionScore0 = 3;
    int CollisionScore1 = 2;
    int CollisionScore2 = 1;
    int CollisionScore3 = 0;
    bool isFinish = false;
    bool FinisheD = false;
    bool Score = false;
    bool canLoadinnn = true;
    float endTime = 0.0f;
    platform::Ref<platform::Text> CountDownText;
    platform::Ref<platform::Text> CollistionCountText;
    platform::Ref<platform::Text> FinishScoreText;
    int CollisionCount = 0;
    platform::Ref<platform::MeshRenderer> ParkRenderer;
    platform::Ref<platform::GameObject> Helper;
    platform::Ref<platform::AudioSource> AlarmSound;
    platform::Ref<platform::GameObject> star1, star2, star3;
    platform::ClipPtr clipSucces;
    platform::ClipPtr clipLost;
    platform::Ref<platform::AudioSource> As;
    bool timeLimit = false;
    platform::Ref<platform::GameObject> TimeDownMenu;
    platform::Ref<platform::Text> bestTime;
    platform::Ref<platform::Text> currentTime;
    VehicleType vType = VehicleType::Car;
    platform::Ref<platform::Text> _text;
    float seconds = 59.0f;
    float minutes = 0.0f;
    /// The level's intro; the clock starts once it is over. None: the clock runs from the start.
    platform::Ref<LevelIntro> intro;
    /// The parking place the end pose is measured against; none: the object tagged "ParkPlace".
    platform::Ref<platform::Transform> place;

    void awake() override;
    void start() override;
    void update() override;

    platform::Routine CheckTimeToFinisheD();
    void TimeDown();
    void TimeFailed();
    std::string ReadBestTime() const;
    std::string ReadCurrentTIme() const;

    /// One counted collision, reported by an obstacle or a parked car: the count rises, the
    /// alarm sounds and the count shows. The fourth fails the level: the failed panel, the
    /// banner, and this controller removed (no more clock, hold countdown or finish check).
    void countCollision(CollisionSource source);

    /// The out-of-terrain volume reports the vehicle leaving the course. False when the run had
    /// already ended (the player sees why already): the volume then shows nothing.
    bool leftCourse();

    /// True while a finish check waits for its 4 seconds.
    bool finishCheckPending() const { return isRunning(mFinishCheck); }

private:
    /// Ends the published run with `outcome` (the end pose measured now); false if it had ended.
    bool endRun(LevelOutcome outcome);
    void publishProgress();
    void completeLevel();
    void updateBestTime(int level);
    void freezePlayer();
    void hideHoldAndControls();

    platform::RoutineHandle mFinishCheck;
    platform::Ref<LevelReport> mReport;
};

/// "mm:ss" as the level clock shows it: minutes in shortest form, seconds rounded down, each
/// with a leading "0" below 10.
std::string clockText(float minutes, float seconds);

} // namespace game
