/*
 * Ends a level run once and tells its listeners, finds the report through the object tagged
 * "Manager", and measures how the vehicle stands against the parking place. The outcome and pose
 * are stored before onEnded is raised, so handlers read the final result.
 */
#include "progress/level_result.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "progress/footprint.h"

namespace game {

std::string_view outcomeText(LevelOutcome outcome)
{
    switch (outcome) {
    case LevelOutcome::Running: return "running";
    case LevelOutcome::Completed: return "completed";
    case LevelOutcome::FailedCollisions: return "four collisions";
    case LevelOutcome::FailedClock: return "time out";
    case LevelOutcome::LeftCourse: return "out of terrain";
    }
    return "running";
}

bool LevelReport::end(LevelOutcome outcome, EndPose pose)
{
    // The first outcome wins: a clock that runs out after a completed run gets false and changes
    // nothing.
    if (mResult.ended() || outcome == LevelOutcome::Running) return false;
    mResult.outcome = outcome;
    mResult.endPose = pose;
    mResult.parked = false;
    onEnded.invokeGuarded([this](platform::Component* owner, auto&& call) { engine().invokeHandler(*this, "onEnded", owner, call); },
                          mResult);
    return true;
}

platform::Ref<LevelReport> findLevelReport(const platform::Scene& scene)
{
    const platform::GameObject* manager = scene.findWithTag("Manager");
    return manager ? manager->getComponent<LevelReport>() : nullptr;
}

bool levelRunning(const platform::Ref<LevelReport>& report) { return !report || report->running(); }

EndPose measureEndPose(const platform::GameObject& vehicle, const platform::Transform& place)
{
    const Footprint box = footprintOf(vehicle);
    // Without solid boxes there is no centre to measure, so the default pose goes back with
    // measured false.
    if (box.empty()) return {};
    const platform::Transform& v = vehicle.transform();
    const platform::Vec3 centre = v.transformPoint(0.5f * (box.min + box.max));
    const platform::Vec3 local = place.inverseTransformPoint(centre);
    // Subtracting the centre leaves only the heading as the place sees it, free of where the
    // vehicle stands.
    const platform::Vec3 nose = place.inverseTransformPoint(centre + v.forward()) - local;
    float error = std::fabs(glm::degrees(std::atan2(nose.x, nose.z)));
    // Folds nose-out onto nose-in: 170 degrees becomes 10, while 90 stays 90.
    if (error > 90.0f) error = 180.0f - error;
    return {true, local.x, local.z, std::hypot(local.x, local.z), error};
}

} // namespace game
