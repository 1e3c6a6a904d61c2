#pragma once

#include <string_view>

#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene/component.h"

namespace platform {
class GameObject;
class Scene;
class Transform;
} // namespace platform

namespace game {

/// How a level run stands. Every run starts Running and ends once, in one of the others.
enum class LevelOutcome {
    Running,
    Completed,
    FailedCollisions, // the fourth counted collision
    FailedClock,      // the level clock ran out
    LeftCourse,       // the vehicle entered the out-of-terrain volume
};

/// "running", "completed", "four collisions", "time out", "out of terrain": for log lines and tables.
std::string_view outcomeText(LevelOutcome outcome);

/// Where the vehicle stood, against the parking place, when the run ended.
struct EndPose {
    bool measured = false; // false: no vehicle or no place to measure
    /// The centre of the vehicle's body in the place's frame (m): across its width, along its length.
    float across = 0.0f, along = 0.0f;
    /// Ground distance from that centre to the place's centre (m).
    float distance = 0.0f;
    /// Degrees between the vehicle's heading and the place's, 0 to 90: nose-in and nose-out alike.
    float headingError = 0.0f;
};

/// The level run as the level controller last published it.
struct LevelResult {
    LevelOutcome outcome = LevelOutcome::Running;
    int collisions = 0;
    /// The clock: whether the level has one, and the minutes and seconds left on it.
    bool timeLimit = false;
    float minutes = 0.0f, seconds = 0.0f;
    /// Seconds of play, counted while the clock may run (after the intro, until the end).
    float elapsed = 0.0f;
    /// Both halves of the place are held, and the seconds of the hold still to go.
    bool parked = false;
    float holdLeft = 0.0f;
    /// Measured in the step the run ends.
    EndPose endPose;

    bool running() const { return outcome == LevelOutcome::Running; }
    bool ended() const { return !running(); }
    bool completed() const { return outcome == LevelOutcome::Completed; }
    bool failed() const { return ended() && !completed(); }
};

/// The published result, on the level controller's object ("Manager"). The controller makes it
/// and is its only writer; it outlives the controller, which the fourth collision removes, so
/// every reader (aids, panels, the autopilot) asks it how the run stands instead of guessing
/// from which panel shows.
class LevelReport final : public platform::Component {
public:
    const LevelResult& result() const { return mResult; }
    bool running() const { return mResult.running(); }

    /// Raised once, in the step the run ends, with the final result.
    platform::Event<const LevelResult&> onEnded;

private:
    friend class ParkingManager;
    /// Ends the run with `outcome` unless it has already ended; true when this call ended it.
    bool end(LevelOutcome outcome, EndPose pose);

    LevelResult mResult;
};

/// The report of the scene's active level; null while no level controller has woken.
platform::Ref<LevelReport> findLevelReport(const platform::Scene& scene);

/// The running level's report is absent or still running: an aid of a scene without a level
/// controller works as it always does.
bool levelRunning(const platform::Ref<LevelReport>& report);

/// `vehicle`'s body (its solid boxes) measured against `place` (whose size does not matter).
EndPose measureEndPose(const platform::GameObject& vehicle, const platform::Transform& place);

} // namespace game
