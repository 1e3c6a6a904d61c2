#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "autopilot/pilot_geometry.h"
#include "game/saved_values.h"
#include "platform/physics/wheel_collider.h"
#include "platform/strings.h"
#include "scenes/trailer_prefab.h"

namespace autopilot {

using namespace detail;
using platform::Vec2;
using platform::Vec3;
using scenes::LevelData;
using scenes::VehicleSpec;

namespace {

/// How the autopilot drives each kind: cruising speed forward and in reverse, the final
/// approach speed (m/s), the braking it plans with (m/s²) and the forward look-ahead (m).
struct Driving {
    float cruise, reverse, approach, braking, lookahead;
    float turn;           // through a sharp bend of the route
    float finalLookahead; // over the last vehicle lengths before the place
};
Driving drivingFor(const VehicleSpec& v)
{
    if (v.kind == game::VehicleType::Car) return {6.0f, 2.2f, 1.0f, 1.5f, 4.0f, 2.5f, 3.0f};
    return {4.5f, 1.6f, 0.9f, 1.0f, std::max(6.0f, 0.9f * wheelbaseOf(v) + 3.0f), 2.0f,
            std::max(4.0f, 0.6f * wheelbaseOf(v) + 2.0f)};
}
/// In reverse the look-ahead is shorter: the steered wheels trail, so a long one cuts corners.
float reverseLookahead(const VehicleSpec& v) { return 0.8f * wheelbaseOf(v) + 1.0f; }

constexpr int kWheelFinger = 7;
constexpr float kFingerRadius = 100.0f; // pixels from the wheel's centre
constexpr float kFingerStep = 40.0f;    // degrees per frame at most
constexpr int kTapFrames = 4;
constexpr int kHumanTapFrames = 9; // 0.15 s: the shortest press of a person
constexpr float kRouteTail = 30.0f; // each leg runs on past its end, for the look-ahead
/// Correcting moves in the place: at most this many, each out along the line this far.
constexpr int kMostAdjustments = 6;
/// A person keeps correcting in the place until it holds (or the clock ends it).
constexpr int kHumanAdjustments = 40;
/// A clock that never runs out in practice: this many minutes are added.
constexpr float kEndlessMinutes = 100.0f;
/// Sideways acceleration the pilot allows itself in turns, m/s²: the tyres keep their grip.
constexpr float kCornerAcceleration = 1.8f;
/// Backing a trailer: the look-ahead on its axle (m), the hitch angle it may ask for (rad,
/// leaving steering in hand before the jack-knife) and how fast the hitch angle is brought to
/// the wanted one (per metre backed).
constexpr float kTrailerLookahead = 8.0f;
constexpr float kMostHitchAngle = 0.7f;
constexpr float kHitchRate = 0.6f;
/// Within this many vehicle lengths of the place the final look-ahead applies.
constexpr float kSettleLengths = 2.0f;
/// A bend of the route this sharp (degrees) is taken at the kind's turning speed.
constexpr float kSharpBend = 45.0f;
/// Parked within this much along the place counts as centred enough to wait for the hold.
constexpr float kAlongSlack = 0.3f;

/// Advances `from` past the segments whose end `p` has passed.
void advance(const std::vector<Vec2>& pts, std::size_t& from, Vec2 p, std::size_t last)
{
    while (from + 1 < last) {
        const Vec2 a = pts[from], b = pts[from + 1];
        const float t = glm::dot(p - a, b - a) / std::max(1e-4f, glm::dot(b - a, b - a));
        if (t < 1.0f) break;
        ++from;
    }
}

/// Length of the polyline from the projection of `p` on segment `from` to point `last`.
float remaining(const std::vector<Vec2>& pts, std::size_t from, Vec2 p, std::size_t last)
{
    if (from >= last) return 0.0f;
    const Vec2 a = pts[from], b = pts[from + 1];
    const float len = std::max(1e-4f, glm::length(b - a));
    const float t = glm::dot(p - a, b - a) / (len * len);
    float r = len * (1.0f - t);
    for (std::size_t k = from + 1; k < last; ++k) r += glm::length(pts[k + 1] - pts[k]);
    return r;
}

/// A leg with its tail: the last stretch continued straight for the look-ahead.
std::vector<Vec2> withTail(const Leg& leg)
{
    std::vector<Vec2> pts = leg.points;
    const Vec2 a = pts[pts.size() - 2], b = pts.back();
    const Vec2 d = b - a;
    const float len = glm::length(d);
    pts.push_back(b + (len > 1e-4f ? d / len : Vec2(0, 1)) * kRouteTail);
    return pts;
}

} // namespace

namespace detail {

float headingOf(Vec2 d) { return std::atan2(d.x, d.y) * platform::kRadToDeg; }
Vec2 alongHeading(float degrees)
{
    const float h = degrees * platform::kDegToRad;
    return {std::sin(h), std::cos(h)};
}

Vec2 pointAhead(const std::vector<Vec2>& pts, std::size_t from, Vec2 p, float distance)
{
    Vec2 a = pts[from], b = pts[from + 1];
    float len = std::max(1e-4f, glm::length(b - a));
    float t = std::clamp(glm::dot(p - a, b - a) / (len * len), 0.0f, 1.0f);
    float left = len * (1.0f - t);
    for (std::size_t i = from;; ++i) {
        a = pts[i];
        b = pts[i + 1];
        len = std::max(1e-4f, glm::length(b - a));
        if (i != from) left = len;
        if (distance <= left || i + 2 >= pts.size()) return b - (b - a) / len * std::max(0.0f, left - distance);
        distance -= left;
    }
}

} // namespace detail

std::vector<Leg> planRoute(const LevelData& level)
{
    std::vector<Leg> legs(1);
    legs[0].points.push_back(level.spawn.position);
    for (const scenes::RouteHint& hint : level.path) {
        legs.back().points.push_back(hint.at);
        if (hint.reverse != legs.back().reverse) {
            if (legs.back().points.size() < 2) {
                legs.back().reverse = hint.reverse;
                continue;
            }
            legs.push_back({{hint.at}, hint.reverse, hint.kerbside});
        }
    }
    legs.back().points.push_back(level.parkPlace.pose.position);
    // A leg that begins at its own end would give no direction; drop a repeated point.
    for (Leg& leg : legs)
        leg.points.erase(std::unique(leg.points.begin(), leg.points.end(),
                                     [](Vec2 a, Vec2 b) { return glm::length(a - b) < 0.05f; }),
                         leg.points.end());
    std::erase_if(legs, [](const Leg& l) { return l.points.size() < 2; });
    return legs;
}

void Autopilot::start()
{
    if (human) mSenses = std::make_unique<HumanSenses>(*human);
    mRoute = planRoute(level);
    const Vec2 centre = level.parkPlace.pose.position;
    const Vec2 along = alongHeading(level.parkPlace.pose.heading);
    mLine = {centre - along * 60.0f, centre + along * 60.0f};
}

void Autopilot::lineFor(bool backwards)
{
    // The vehicle faces the place's heading: backwards it travels against it.
    const Vec2 centre = level.parkPlace.pose.position;
    const Vec2 travel = alongHeading(level.parkPlace.pose.heading) * (backwards ? -1.0f : 1.0f);
    mLine = {centre - travel * 60.0f, centre + travel * 60.0f};
    mLineSegment = 0;
}

bool Autopilot::findVehicle()
{
    if (!mInput) mInput = scene().findObjectOfType<game::CarInput>();
    if (!mManager)
        if (platform::GameObject* m = scene().findWithTag("Manager")) mManager = m->getComponent<game::ParkingManager>();
    if (!mReport) mReport = game::findLevelReport(scene());
    if (!mVehicle) {
        if (platform::GameObject* player = scene().findWithTag("Player")) {
            mVehicle = player->transform();
            mBody = player->getComponent<platform::Rigidbody>();
            mController = player->getComponent<game::CarController>();
        }
    }
    return mInput && mInput->started && mManager && mReport && mVehicle && mBody && mController;
}

HumanSenses::Pose Autopilot::truth() const
{
    HumanSenses::Pose pose;
    const Vec3 p = mVehicle->position();
    pose.position = {p.x, p.z};
    const Vec3 f = mVehicle->forward();
    const Vec2 flat{f.x, f.z};
    const float length = glm::length(flat);
    pose.forward = length > 1e-4f ? flat / length : Vec2(0, 1);
    const Vec3 v = mBody->velocity();
    pose.speed = glm::dot(Vec2(v.x, v.z), pose.forward);
    pose.turnRate = mBody->angularVelocity().y;
    return pose;
}

Vec2 Autopilot::position() const { return mSenses ? mJudged.position : truth().position; }

Vec2 Autopilot::forward() const { return mSenses ? mJudged.forward : truth().forward; }

Vec2 Autopilot::rearAxle() const { return position() + forward() * vehicle.rearZ; }

float Autopilot::speed() const { return mSenses ? mJudged.speed : truth().speed; }

PlaceOffset Autopilot::measure() const { return measure({position(), forward(), speed()}); }

PlaceOffset Autopilot::measure(const HumanSenses::Pose& pose) const
{
    const Vec2 along = alongHeading(level.parkPlace.pose.heading);
    const Vec2 across{along.y, -along.x};
    const Vec2 d = pose.position - level.parkPlace.pose.position;
    return {glm::dot(d, across), glm::dot(d, along), platform::deltaAngle(level.parkPlace.pose.heading, headingOf(pose.forward))};
}

float Autopilot::lateMargin(float v) const { return mSenses ? mSenses->lateMargin(v) : 0.0f; }

bool Autopilot::mayChange(float since) const
{
    return !mSenses || since < 0.0f || static_cast<float>(time().time()) - since >= HumanSenses::kShortestPress;
}

bool Autopilot::towing() const { return level.trailer; }

bool Autopilot::parked() const { return mManager && mManager->tFront && mManager->tBack; }

void Autopilot::update()
{
    if (mOutcome != Outcome::Running) return;
    if (mPhase == Phase::Waiting) {
        // A vehicle that starts in its place has no route to drive: it settles there.
        if (findVehicle()) enter(mRoute.empty() ? Phase::Settling : Phase::Following);
        return;
    }
    if (mSenses) {
        mSenses->see(time().time(), truth());
        mJudged = mSenses->judged(level.parkPlace.pose.position);
    }
    mOffset = measure();
    mTrueOffset = measure(truth());
    watchLevel();
    if (mOutcome != Outcome::Running) {
        releaseAll();
        return;
    }
    drive(time().deltaTime());
    if (mSenses) act();
    recordTrail();
    // A trace for course designers (--dev), twice a second.
    if (engine().devMode() && time().frameCount() % 30 == 0) {
        const Vec2 p = position();
        log().info(platform::format("autopilot: phase %d leg %zu at (%.1f, %.1f) heading %.0f speed %.1f steer %.2f "
                                    "place across %.2f along %.2f angle %.1f gas %d brake %d",
                                    static_cast<int>(mPhase), mLeg, p.x, p.y, headingOf(forward()), speed(), mLastSteer,
                                    mOffset.across, mOffset.along, mOffset.angle, mThrottle, mBrake));
        if (mLeg < mRoute.size() && mRoute[mLeg].kerbside)
            log().info(platform::format("autopilot: kerbside step %d move %d, turn from %.2f, S ends at %.1f degrees%s",
                                        static_cast<int>(mKerbStep), mKerbMoves, mKerbPlan.start,
                                        mKerbPlan.psiEnd * platform::kRadToDeg, mCountering ? ", countering" : ""));
        if (auto* hitch = scene().findObjectOfType<scenes::TowHitch>()) {
            const Vec3 tp = hitch->transform().position();
            log().info(platform::format("autopilot: trailer at (%.1f, %.1f) heading %.0f, coupling gap %.3f m", tp.x, tp.z,
                                        hitch->transform().eulerAngles().y, hitch->gap()));
        }
    }
}

void Autopilot::recordTrail()
{
    constexpr float kTrailStep = 0.5f; // metres between points
    const Vec2 p = truth().position;
    const float v = truth().speed;
    if (std::fabs(v) < kStoppedSpeed) return;
    const bool back = v < 0.0f;
    if (mTrail.empty() || mTrail.back().reverse != back) {
        mTrail.push_back({{mTrail.empty() ? p : mTrail.back().points.back(), p}, back});
        return;
    }
    if (glm::length(p - mTrail.back().points.back()) >= kTrailStep) mTrail.back().points.push_back(p);
}

void Autopilot::watchLevel()
{
    if (!mReport) return;
    if (endlessClock && !mClockStretched && mManager) {
        mManager->minutes += kEndlessMinutes;
        mClockStretched = true;
    }
    const game::LevelResult& r = mReport->result();
    mClockUsed = r.elapsed;
    if (r.collisions != mCollisions && engine().devMode()) {
        const Vec2 p = position();
        log().info(platform::format("autopilot: collision %d at (%.1f, %.1f)", r.collisions, p.x, p.y));
    }
    mCollisions = r.collisions;
    mMinutes = r.minutes;
    mSeconds = r.seconds;
    if (r.running()) return;
    mOutcome = r.completed() ? Outcome::Completed : Outcome::Failed;
    if (r.failed()) mFailure = std::string(game::outcomeText(r.outcome));
}

void Autopilot::enter(Phase p)
{
    mPhase = p;
    mPhaseTime = 0.0f;
}

void Autopilot::drive(float dt)
{
    mPhaseTime += dt;
    mStillTime = std::fabs(speed()) < kStoppedSpeed ? mStillTime + dt : 0.0f;
    switch (mPhase) {
    case Phase::Waiting: break;
    case Phase::Following: follow(); break;
    case Phase::Changing:
        // A change of gear: stop, then turn the wheel for the next leg while standing.
        setThrottle(false);
        setBrake(true);
        if (mStillTime > kStillSeconds) {
            ++mLeg;
            mSegment = 0;
            mKerbStep = KerbStep::Straight;
            enter(Phase::Following);
        }
        break;
    case Phase::Settling:
        setThrottle(false);
        setSteer(0.0f);
        setBrake(true);
        // Parked is enough; parked near the centre is what a good driver leaves (a person
        // stops once the game says parked).
        if (parked() && (mSenses || std::fabs(mOffset.along) <= kCentredAlong || mAdjustments >= kMostAdjustments)) {
            enter(Phase::Holding);
        } else if (mStillTime > kStillSeconds) {
            adjust();
        }
        break;
    case Phase::Adjusting: {
        // A short move along the place's line, steering onto it.
        const float e = mOffset.along - mAdjustTarget;
        const float ahead = mAdjustBack ? e : -e; // metres still to go
        setBrake(false);
        setReverse(mAdjustBack);
        pursue(mLine, mLineSegment, mAdjustBack, reverseLookahead(vehicle));
        const float v = std::fabs(speed());
        const float wanted = std::clamp(0.8f * ahead, 0.35f, 1.0f);
        setThrottle(v < wanted && mPhaseTime > 0.2f);
        if (ahead <= v * v / (2.0f * 2.0f) + 0.05f + lateMargin(v)) {
            setThrottle(false);
            setBrake(true);
            if (!mAdjustOut) {
                enter(Phase::Settling);
            } else if (mStillTime > kStillSeconds) {
                // Out far enough: back in to the centre.
                mAdjustOut = false;
                mAdjustBack = !mAdjustBack;
                mAdjustTarget = 0.0f;
                lineFor(mAdjustBack);
                mPhaseTime = 0.0f;
            }
        }
        break;
    }
    case Phase::Holding:
        setThrottle(false);
        setSteer(0.0f);
        setBrake(true);
        if (!parked() && mStillTime > kStillSeconds) enter(Phase::Settling);
        break;
    }
}

void Autopilot::follow()
{
    const Driving d = drivingFor(vehicle);
    const Leg& leg = mRoute[mLeg];
    if (leg.kerbside) {
        kerbside();
        return;
    }
    const bool back = leg.reverse;
    const bool last = mLeg + 1 == mRoute.size();
    const std::vector<Vec2> pts = withTail(leg);
    const std::size_t end = leg.points.size() - 1;
    const float travel = back ? -speed() : speed();
    // Near the place a shorter look-ahead takes out the last of the offset across it.
    const float toPlace = last ? remaining(pts, mSegment, position(), end) : 1e9f;
    const bool settle = toPlace < kSettleLengths * vehicle.length;
    const float forwardLookahead = settle ? d.finalLookahead : d.lookahead;
    const float lookahead = back ? reverseLookahead(vehicle) : forwardLookahead + 0.4f * std::max(0.0f, travel);
    setBrake(false);
    setReverse(back);
    pursue(pts, mSegment, back, lookahead);

    // Speed: cruise, slow for the turns, and plan the stop at the leg's end.
    // The vehicle's centre stops on the leg's end.
    const float toGo = remaining(pts, mSegment, position(), end);
    const float cruise = back ? d.reverse : d.cruise;
    float wanted = std::min(cruise, std::sqrt(2.0f * d.braking * std::max(0.0f, toGo - 0.5f)) + d.approach);
    wanted = std::min(wanted, mCornerSpeed);
    wanted = std::min(wanted, cornerAhead(pts, end, d.braking, d.turn));
    wanted = std::max(wanted, d.approach);
    if (trafficInTheWay(pts, cruise)) {
        // Wait for the gap.
        setThrottle(false);
        setBrake(true);
        return;
    }
    holdSpeed(wanted);
    const float stopping = travel * travel / (2.0f * 2.0f * d.braking);
    if (toGo <= stopping + 0.1f + lateMargin(travel)) enter(last ? Phase::Settling : Phase::Changing);
}

float Autopilot::cornerAhead(const std::vector<Vec2>& pts, std::size_t end, float braking, float turnSpeed) const
{
    // The sharpest bend ahead within braking reach sets the speed now, so the vehicle is slow
    // enough by the time it gets there.
    float limit = 100.0f;
    const Vec2 p = position();
    float distance = 0.0f;
    Vec2 from = p;
    for (std::size_t k = mSegment + 1; k < end && distance < 40.0f; ++k) {
        distance += glm::length(pts[k] - from);
        from = pts[k];
        const Vec2 in = glm::normalize(pts[k] - pts[k - 1] + Vec2(1e-6f));
        const Vec2 out = glm::normalize(pts[k + 1] - pts[k] + Vec2(1e-6f));
        const float turn = std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f)) * platform::kRadToDeg;
        if (turn < kSharpBend) continue;
        limit = std::min(limit, std::sqrt(turnSpeed * turnSpeed + 2.0f * braking * std::max(0.0f, distance - 2.0f)));
    }
    return limit;
}

void Autopilot::adjust()
{
    if (!mRoute.empty() && mRoute.back().kerbside) {
        // No room to pull out along the line between the parked vehicles: shuffle inside.
        if (++mAdjustments > (mSenses ? kHumanAdjustments : kMostAdjustments)) {
            enter(Phase::Holding);
            return;
        }
        const bool straight = std::fabs(mOffset.angle) < 1.0f && std::fabs(mOffset.across) < 0.1f;
        mKerbStep = straight && mOffset.along > 0.0f ? KerbStep::Back : KerbStep::Forward;
        mKerbStopping = false;
        enter(Phase::Following);
        return;
    }
    const float slackAlong = std::max(0.1f, 0.5f * (level.parkPlace.size.y - vehicle.length) - 0.1f);
    const bool backIn = level.entersInReverse();
    if (++mAdjustments > (mSenses ? kHumanAdjustments : kMostAdjustments)) {
        // Out of ideas: wait on the brake and let the clock decide.
        enter(Phase::Holding);
        return;
    }
    const bool straight = std::fabs(mOffset.angle) < 2.0f && std::fabs(mOffset.across) < 0.1f;
    if (straight && std::fabs(mOffset.along) > kAlongSlack) {
        // Only short or long of the centre: creep to it.
        mAdjustOut = false;
        mAdjustTarget = 0.0f;
        mAdjustBack = mOffset.along > 0.0f;
    } else {
        // Askew or off the line: out the way it came, then back in along the line.
        mAdjustOut = true;
        mAdjustBack = !backIn;
        const float out = std::clamp(0.4f * vehicle.length, 1.5f, 4.0f) + slackAlong;
        mAdjustTarget = backIn ? out : -out;
    }
    lineFor(mAdjustBack);
    enter(Phase::Adjusting);
}

void Autopilot::backTrailer(const std::vector<Vec2>& points, std::size_t& from)
{
    // Two loops: pure pursuit on the trailer's axle gives the trailer's wanted curvature, which
    // needs a hitch angle; the wheel then steers the hitch angle to it (it decays at a set rate
    // per metre backed), never past what still leaves steering in hand.
    const auto* hitch = scene().findObjectOfType<scenes::TowHitch>();
    if (!hitch || !hitch->towed) return;
    const platform::Transform& trailer = hitch->towed->transform();
    float axleZ = 0.0f;
    int wheels = 0;
    for (const auto* w : trailer.gameObject().getComponentsInChildren<platform::WheelCollider>()) {
        axleZ += w->transform().localPosition().z;
        ++wheels;
    }
    if (wheels > 0) axleZ /= static_cast<float>(wheels);
    const float l1 = wheelbaseOf(vehicle);
    const float m1 = vehicle.rearZ - hitch->towPoint.z;          // rear axle to the tow point
    const float l2 = std::max(1.0f, hitch->hitchPoint.z - axleZ); // drawbar eye to the trailer's axle
    const Vec3 t3 = trailer.forward();
    const Vec2 trailerFwd = glm::normalize(Vec2(t3.x, t3.z) + Vec2(1e-6f));
    const Vec3 p3 = trailer.transformPoint({0.0f, 0.0f, axleZ});
    const Vec2 axle{p3.x, p3.z};

    advance(points, from, axle, points.size() - 1);
    const Vec2 target = pointAhead(points, from, axle, kTrailerLookahead);
    const Vec2 towards = target - axle;
    const float alpha = platform::deltaAngle(headingOf(-trailerFwd), headingOf(towards)) * platform::kDegToRad;
    const float kappa = -2.0f * std::sin(alpha) / std::max(1.0f, glm::length(towards)); // forward sense
    const float phiRef = std::clamp(std::atan(kappa * l2) + std::asin(std::clamp(kappa * m1 / std::sqrt(1.0f + kappa * kappa * l2 * l2), -1.0f, 1.0f)),
                                    -kMostHitchAngle, kMostHitchAngle);
    const float phi = platform::deltaAngle(headingOf(trailerFwd), headingOf(forward())) * platform::kDegToRad;
    const float tanDelta = l1 * (std::sin(phi) / l2 + kHitchRate * (phi - phiRef)) / (1.0f + (m1 / l2) * std::cos(phi));
    const float delta = std::atan(tanDelta) * platform::kRadToDeg;
    const float limit = std::max(1.0f, mController->MaximumSteerAngle > 0.0f ? mController->MaximumSteerAngle
                                                                              : mController->MaxSteerInput);
    mCornerSpeed = 100.0f;
    setSteer(std::clamp(delta / limit, -1.0f, 1.0f));
}

void Autopilot::pursue(const std::vector<Vec2>& points, std::size_t& from, bool backwards, float lookahead)
{
    if (backwards && towing()) {
        backTrailer(points, from);
        return;
    }
    const Vec2 reference = rearAxle();
    advance(points, from, reference, points.size() - 1);
    const Vec2 target = pointAhead(points, from, reference, lookahead);
    const Vec2 fwd = forward();
    const Vec2 towards = target - reference;
    const float distance = std::max(1.0f, glm::length(towards));
    const float facing = headingOf(backwards ? -fwd : fwd);
    const float alpha = platform::deltaAngle(facing, headingOf(towards)) * platform::kDegToRad;
    const float curvature = 2.0f * std::sin(alpha) / distance;
    mCornerSpeed = std::sqrt(kCornerAcceleration / std::max(1e-3f, std::fabs(curvature)));
    float delta = std::atan(wheelbaseOf(vehicle) * curvature) * platform::kRadToDeg;
    if (backwards) delta = -delta;
    const float limit = std::max(1.0f, mController->MaximumSteerAngle > 0.0f ? mController->MaximumSteerAngle
                                                                              : mController->MaxSteerInput);
    setSteer(std::clamp(delta / limit, -1.0f, 1.0f));
}

void Autopilot::holdSpeed(float wanted)
{
    const float v = std::fabs(speed());
    setThrottle(v < wanted - 0.15f);
    setBrake(v > wanted + 0.4f);
}

void Autopilot::setSteer(float u)
{
    // A person turns further than needed and takes it back when they see the result.
    if (mSenses) u = std::clamp(u * mSenses->steerGain(), -1.0f, 1.0f);
    mLastSteer = u;
    switch (mInput->controllType) {
    case game::saved(game::ControlMode::SteeringWheel): turnWheel(u); break;
    case game::saved(game::ControlMode::Tilt): tilt(u); break;
    default: tapArrows(u); break;
    }
}

void Autopilot::turnWheel(float u)
{
    // A finger on the steering wheel, kept down for the whole run and moved round the centre
    // to the wanted wheel angle.
    const game::SteeringWheel& wheel = *mInput->SW;
    const float wanted = u * wheel.maximumSteeringAngle;
    if (!mFingerDown) {
        mFingerAngle = wheel.GetAngle();
        mFingerDown = true;
        input().fingerDown(kWheelFinger, fingerPoint(wheel.centerPoint));
        return;
    }
    // Small steps: the wheel follows the finger's angle from one drag event to the next.
    mFingerAngle += std::clamp(wanted - wheel.GetAngle(), -kFingerStep, kFingerStep);
    input().fingerMove(kWheelFinger, fingerPoint(wheel.centerPoint));
}

Vec2 Autopilot::fingerPoint(Vec2 centre) const
{
    const float a = mFingerAngle * platform::kDegToRad;
    return centre + kFingerRadius * Vec2(std::sin(a), std::cos(a));
}

void Autopilot::tilt(float u)
{
    // Tilting the device sideways: full lock at accelSensibility × tilt = 1.
    const game::CarInput& car = *mInput;
    const float x = car.zeroAc.x + u / std::max(0.01f, car.accelSensibility);
    input().setAcceleration({x, car.zeroAc.y, car.zeroAc.z});
}

void Autopilot::tapArrows(float u)
{
    // The arrows give full left, nothing or full right, held in turns of a few frames.
    const int frames = mSenses ? kHumanTapFrames : kTapFrames;
    mTapClock += 1;
    if (mTapClock < frames) return;
    mTapClock = 0;
    int out = 0;
    const platform::WheelCollider& wheel = *mController->Wheel_Colliders[0];
    if (wheel.drive.steerRate > 0.0f) {
        // A steering rack turns the wheels towards the arrow's lock at its own rate (and back
        // to the centre when let go): pick the press that leaves the wheels nearest the
        // wanted angle at the end of the turn.
        const float limit = std::max(1.0f, mController->MaximumSteerAngle);
        const float now = wheel.steerNow();
        const float step = wheel.drive.steerRate * static_cast<float>(frames) * time().deltaTime();
        float best = 1e9f;
        for (int o : {0, -1, 1}) {
            const float to = static_cast<float>(o) * limit;
            const float after = now + std::clamp(to - now, -step, step);
            const float miss = std::fabs(after - u * limit);
            if (miss < best - 1e-3f) {
                best = miss;
                out = o;
            }
        }
    } else {
        // Wheels that jump to the lock: press so that the presses average u.
        mSteerAccumulator = std::clamp(mSteerAccumulator + u, -1.5f, 1.5f);
        if (mSteerAccumulator > 0.5f) out = 1;
        else if (mSteerAccumulator < -0.5f) out = -1;
        mSteerAccumulator -= static_cast<float>(out);
    }
    if (out == mSteerOut) return;
    mSteerOut = out;
    if (out > 0) mInput->Steer(false);
    else if (out < 0) mInput->Steer(true);
    else mInput->SteerRelease();
}

void Autopilot::setThrottle(bool on)
{
    if (mSenses) {
        mWantThrottle = on;
        return;
    }
    pressThrottle(on);
}

void Autopilot::pressThrottle(bool on)
{
    if (on == mThrottle) return;
    mThrottle = on;
    mThrottleSince = static_cast<float>(time().time());
    if (on) mInput->Throttle();
    else mInput->ThrottleRalease();
}

void Autopilot::setBrake(bool on)
{
    if (mSenses) {
        mWantBrake = on;
        return;
    }
    pressBrake(on);
}

void Autopilot::pressBrake(bool on)
{
    if (on == mBrake) return;
    mBrake = on;
    mBrakeSince = static_cast<float>(time().time());
    mInput->Brake(on);
}

void Autopilot::setReverse(bool on)
{
    if (mSenses) {
        mWantReverse = on;
        return;
    }
    if (mInput->ReverseGear == on) return;
    // The gear takes effect at the next press of the accelerator.
    setThrottle(false);
    mInput->ToggleReverse();
}

void Autopilot::act()
{
    // What the frame's driving asked for, done as a person's hands do it: no button changes
    // sooner than the shortest press after its last change, and the gear is toggled with the
    // accelerator up.
    if (mInput->ReverseGear != mWantReverse) {
        if (mThrottle && mayChange(mThrottleSince)) pressThrottle(false);
        if (!mThrottle) mInput->ToggleReverse();
    }
    const bool gearRight = mInput->ReverseGear == mWantReverse;
    if (mWantThrottle != mThrottle && mayChange(mThrottleSince) && (gearRight || !mWantThrottle)) pressThrottle(mWantThrottle);
    if (mWantBrake != mBrake && mayChange(mBrakeSince)) pressBrake(mWantBrake);
}

void Autopilot::releaseAll()
{
    if (!mInput) return;
    pressThrottle(false);
    if (mSteerOut != 0) {
        mSteerOut = 0;
        mInput->SteerRelease();
    }
    if (mFingerDown) {
        mFingerDown = false;
        input().fingerUp(kWheelFinger);
    }
}

} // namespace autopilot
