#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "autopilot/pilot_geometry.h"

// Backing into a kerbside place: the autopilot's side of kerbside.h.
namespace autopilot {

using namespace detail;
using platform::Vec2;
using platform::Vec3;

namespace {
/// Kept inside the place's ends by this much while shuffling, metres.
constexpr float kKerbEndRoom = 0.05f;
constexpr float kKerbSpeed = 0.8f;     // m/s through the arcs
constexpr float kKerbSlowSpeed = 0.35f; // m/s over the last of a move
/// Straight enough to stop shuffling: degrees off the place's heading, metres off its line.
constexpr float kKerbStraight = 1.5f;
constexpr float kKerbOnLine = 0.12f;
constexpr int kMostKerbMoves = 7;
/// Steering laws in the place, per metre driven: how fast the heading error is taken out
/// (backing to the turn, and shuffling), and how much of the offset off the line it adds.
constexpr float kKerbStraightGain = 1.5f, kKerbHeadingGain = 2.0f, kKerbLineGain = 0.8f;
/// The last metres of a move are driven slowly; stops are planned at this braking (m/s²).
constexpr float kKerbSlowZone = 0.8f, kKerbBraking = 2.0f;
/// A lock this near full (share of it) begins an arc; a wheel further from it than this share
/// of a full lock is worth stopping to turn.
constexpr float kKerbFullLock = 0.9f;
constexpr float kKerbWheelGap = 0.4f;
} // namespace

KerbsideVehicle Autopilot::kerbsideVehicle() const
{
    KerbsideVehicle v;
    v.wheelbase = wheelbaseOf(vehicle);
    v.rearZ = vehicle.rearZ;
    v.length = vehicle.length;
    v.width = vehicle.width;
    // Full lock at walking pace: the limit falls a degree or so with speed.
    const float lock = std::max(5.0f, vehicle.MaxSteerInput - 1.0f) * platform::kDegToRad;
    v.lockRadius = v.wheelbase / std::tan(lock);
    return v;
}

KerbsidePlace Autopilot::kerbsidePlace() const
{
    KerbsidePlace place{level.parkPlace.size.x, level.parkPlace.size.y, std::nullopt};
    const Vec2 along = alongHeading(level.parkPlace.pose.heading);
    const Vec2 across{along.y, -along.x};
    // The vehicle in front: the nearest one ahead of the place, across its line.
    for (const scenes::ParkedCarData& car : level.parkedCars) {
        const Vec2 d = car.pose.position - level.parkPlace.pose.position;
        const Vec3 size = scenes::parkedSize(car.vehicle);
        const KerbsideBox box{glm::dot(d, along), glm::dot(d, across), size.z / 2.0f, size.x / 2.0f};
        if (box.along <= 0.0f || std::fabs(box.across) > place.width) continue;
        if (!place.front || box.along < place.front->along) place.front = box;
    }
    return place;
}

void Autopilot::kerbside()
{
    const KerbsideVehicle v = kerbsideVehicle();
    const float placeLength = level.parkPlace.size.y;
    const Vec2 along = alongHeading(level.parkPlace.pose.heading);
    const Vec2 across{along.y, -along.x};
    const Vec2 rear = rearAxle() - level.parkPlace.pose.position;
    const float e = glm::dot(rear, across);
    const float rearAlong = glm::dot(rear, along);
    const float psi = mOffset.angle * platform::kDegToRad;
    const float most = 1.0f / v.lockRadius;
    const bool straight = std::fabs(mOffset.angle) < kKerbStraight && std::fabs(mOffset.across) < kKerbOnLine;

    if (mPhaseTime <= time().deltaTime() && mKerbStep == KerbStep::Straight) {
        mKerbPlan = planKerbside(v, kerbsidePlace(), e);
        mCountering = false;
        mKerbStopping = false;
        mKerbMoves = 0;
    }
    float curvature = 0.0f;
    float toGo = 0.0f; // metres to the end of this move
    const bool backwards = mKerbStep != KerbStep::Forward;
    const float backRoom = rearmostAlong(v, mOffset.along, psi) + placeLength / 2.0f - kKerbEndRoom;
    const float frontRoom = placeLength / 2.0f - kKerbEndRoom - foremostAlong(v, mOffset.along, psi);
    switch (mKerbStep) {
    case KerbStep::Straight:
        curvature = std::clamp(kKerbStraightGain * psi, -most, most);
        toGo = rearAlong - mKerbPlan.start;
        if (toGo <= 0.0f) {
            mKerbStep = KerbStep::Arcs;
            toGo = backRoom;
        }
        break;
    case KerbStep::Arcs:
        curvature = kerbsideBackCurvature(v, e, psi, mKerbPlan.psiEnd, mCountering);
        toGo = backRoom;
        // The counter-arc done: on to the centre when straight, else the shuffle starts here.
        if (mCountering && curvature == 0.0f) toGo = std::fabs(mKerbPlan.psiEnd) < 0.02f ? std::min(backRoom, mOffset.along) : 0.0f;
        break;
    case KerbStep::Back:
        // Straightening: the nose swings in as the tail goes back to the line.
        curvature = std::clamp(kKerbHeadingGain * psi - kKerbLineGain * e, -most, most);
        toGo = straight ? std::min(backRoom, mOffset.along) : backRoom;
        break;
    case KerbStep::Forward:
        curvature = std::clamp(-kKerbHeadingGain * psi - kKerbLineGain * e, -most, most);
        toGo = straight ? std::min(frontRoom, -mOffset.along) : frontRoom;
        break;
    }
    setReverse(backwards);
    const float limit = std::max(1.0f, mController->MaximumSteerAngle > 0.0f ? mController->MaximumSteerAngle
                                                                              : mController->MaxSteerInput);
    const float delta = std::atan(v.wheelbase * curvature) * platform::kRadToDeg;
    const float u = std::clamp(delta / limit, -1.0f, 1.0f);
    setSteer(u);

    const float travel = std::fabs(speed());
    if (!mKerbStopping && std::fabs(u) > kKerbFullLock && std::fabs(mController->m_SteerAngle - u * limit) > kKerbWheelGap * limit) {
        // Full lock asked for and the wheel still far from it: stop and turn it standing, as a
        // driver does at the start of each arc, so the arcs begin where they were planned.
        setThrottle(false);
        setBrake(true);
        return;
    }
    setBrake(false);
    if (!mKerbStopping) {
        const float wanted = toGo < kKerbSlowZone && mKerbStep != KerbStep::Straight ? kKerbSlowSpeed : kKerbSpeed;
        holdSpeed(wanted);
        if (toGo <= travel * travel / (2.0f * kKerbBraking) + 0.03f) mKerbStopping = true;
        return;
    }
    setThrottle(false);
    setBrake(true);
    if (mStillTime <= kStillSeconds) return;
    mKerbStopping = false;
    if (mKerbStep == KerbStep::Straight) {
        // Alongside where the turn begins: the arcs next.
        mKerbStep = KerbStep::Arcs;
        return;
    }
    if ((straight && std::fabs(mOffset.along) < kCentredAlong) || ++mKerbMoves >= kMostKerbMoves) {
        enter(Phase::Settling);
        return;
    }
    // Another move the other way, straightening.
    mKerbStep = backwards ? KerbStep::Forward : KerbStep::Back;
    mPhaseTime = 0.0f;
}

} // namespace autopilot
