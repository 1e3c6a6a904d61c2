/*
 * Plays a level by itself and reports how it went, from a single command-line run up to a check of
 * each level of each kind. The route is built in start(), and then update() waits for the scene's
 * objects, checks whether the level has ended, and lets drive() choose steering, throttle, brake
 * and gear for the frame. Those choices go through small setters that remember what is pressed, so
 * the input component hears about changes only. Around this, startAutoplay() must come before
 * finishAutoplay(): it prepares the progress and loads the scene, and its session carries any
 * error on to the result.
 */
#include "scenes/autopilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <ostream>

#include "game/first_run.h"
#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/stop_signals.h"
#include "platform/strings.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/trailer_prefab.h"

namespace scenes {

using platform::Vec2;
using platform::Vec3;

namespace {

/// How the autopilot drives each kind: cruising and final approach speeds (m/s), the
/// braking it plans with (m/s²) and the pure-pursuit look-ahead (m).
struct Driving {
    float cruise, approach, braking, lookahead;
};
// The second branch lengthens the look-ahead with the wheelbase so that a long vehicle steers
// gently: axles 4 m apart give 0.9 × 4 + 3 = 6.6 m. Below about 3.3 m between the axles, the floor
// of 6 m applies.
Driving drivingFor(const VehicleSpec& v)
{
    if (v.kind == game::VehicleType::Car) return {6.0f, 1.4f, 2.0f, 4.0f};
    return {4.5f, 1.2f, 1.5f, std::max(6.0f, 0.9f * (v.frontZ - v.rearZ) + 3.0f)};
}

constexpr float kStoppedSpeed = 0.05f;
constexpr int kWheelFinger = 7;
constexpr float kFingerRadius = 100.0f; // pixels from the wheel's centre
constexpr float kFingerStep = 40.0f;    // degrees per frame at most
constexpr int kTapFrames = 4;
constexpr float kRouteTail = 30.0f; // the route runs on past the place, for the look-ahead

// Degrees from the +y axis (world z) towards +x, so (0, 1) is 0 and (1, 0) is 90. The arguments of
// atan2 are swapped on purpose to match the pose headings, which start() turns into (sin, cos) in
// the same way.
float headingOf(Vec2 d) { return std::atan2(d.x, d.y) * platform::kRadToDeg; }

/// Written once the run's engine, and with it the store, is closed.
void stoppedNote(std::ostream& err)
{
    if (const int signal = platform::stopSignalReceived())
        err << platform::format("velmora-parking: stopped by signal %d at the end of a frame\n", signal);
}

} // namespace

// The route is spawn, path points, place centre, tail point. The centre is thus the last point but
// one even with an empty path, and drive() finds it by that position.
void Autopilot::start()
{
    const Vec2 centre = level.parkPlace.pose.position;
    const float h = level.parkPlace.pose.heading * platform::kDegToRad;
    const Vec2 along{std::sin(h), std::cos(h)};
    mRoute.push_back(level.spawn.position);
    for (Vec2 p : level.path) mRoute.push_back(p);
    mRoute.push_back(centre);
    mRoute.push_back(centre + along * kRouteTail);
}

// Tried each frame while waiting, and each lookup repeats only until it succeeds. The collision
// text and the terrain panel are left out of the final test, so a scene without them can still be
// driven. After the first true result nothing is looked up again.
bool Autopilot::findVehicle()
{
    if (!mInput) mInput = scene().findObjectOfType<game::CarInput>();
    if (!mManager)
        if (platform::GameObject* m = scene().findWithTag("Manager")) mManager = m->getComponent<game::ParkingManager>();
    if (!mCollisionText)
        if (platform::GameObject* t = scene().find("CollisionCount")) mCollisionText = t->getComponent<platform::Text>();
    if (!mOutOfTerrain) mOutOfTerrain = scene().findIncludingInactive("Outofterrain");
    if (!mVehicle) {
        if (platform::GameObject* player = scene().findWithTag("Player")) {
            mVehicle = player->transform();
            mBody = player->getComponent<platform::Rigidbody>();
            mController = player->getComponent<game::CarController>();
        }
    }
    // The setters call mInput without a check of their own, so driving must not begin before the
    // input component has started.
    return mInput && mInput->started && mManager && mVehicle && mBody && mController;
}

Vec2 Autopilot::position() const
{
    const Vec3 p = mVehicle->position();
    return {p.x, p.z};
}

// Flattened to the ground and normalised again, so pitch on a slope does not shorten it. A vehicle
// pointing straight up or down has no ground heading and gets (0, 1) rather than a division by
// zero.
Vec2 Autopilot::forward() const
{
    const Vec3 f = mVehicle->forward();
    const Vec2 flat{f.x, f.z};
    const float length = glm::length(flat);
    return length > 1e-4f ? flat / length : Vec2(0, 1);
}

// Signed: negative when rolling backwards. Sideways sliding does not count.
float Autopilot::speed() const
{
    const Vec3 v = mBody->velocity();
    return glm::dot(Vec2(v.x, v.z), forward());
}

// Negative before the centre and positive past it, measured along the place's heading. For a place
// with heading 0 centred at (10, 20), a vehicle at (11, 18) gives -2; the 1 m sideways is ignored.
float Autopilot::alongPlace() const
{
    const float h = level.parkPlace.pose.heading * platform::kDegToRad;
    return glm::dot(position() - level.parkPlace.pose.position, Vec2(std::sin(h), std::cos(h)));
}

void Autopilot::update()
{
    // The first end is final: once an outcome is set, later frames neither drive nor look at the
    // level again.
    if (mOutcome != Outcome::Running) return;
    if (mPhase == Phase::Waiting) {
        if (findVehicle()) mPhase = Phase::Driving;
        return;
    }
    // Comes before drive(), so the frame that ends the level lets go of the controls instead of
    // pressing them once more.
    watchLevel();
    if (mOutcome != Outcome::Running) {
        releaseAll();
        return;
    }
    drive(time().deltaTime());
    // A trace for course designers (--dev), twice a second.
    if (engine().devMode() && time().frameCount() % 30 == 0) {
        const Vec2 p = position();
        log().info(platform::format("autopilot: phase %d at (%.1f, %.1f) heading %.0f speed %.1f segment %zu along %.2f steer %.2f",
                                    static_cast<int>(mPhase), p.x, p.y, headingOf(forward()), speed(), mSegment,
                                    alongPlace(), mLastSteer));
        if (auto* hitch = scene().findObjectOfType<TowHitch>()) {
            const Vec3 tp = hitch->transform().position();
            log().info(platform::format("autopilot: trailer at (%.1f, %.1f) heading %.0f, coupling gap %.3f m", tp.x, tp.z,
                                        hitch->transform().eulerAngles().y, hitch->gap()));
        }
    }
}

void Autopilot::watchLevel()
{
    if (mCollisionText) {
        // Starts from the last count because from_chars leaves its target alone when the text does
        // not begin with a number. An empty or odd label therefore keeps the old count.
        int count = mCollisions;
        const std::string& text = mCollisionText->text;
        std::from_chars(text.data(), text.data() + text.size(), count);
        if (count != mCollisions && engine().devMode()) {
            const Vec2 p = position();
            log().info(platform::format("autopilot: collision %d at (%.1f, %.1f)", count, p.x, p.y));
        }
        mCollisions = count;
    }
    if (!mManager) {
        // The fourth collision removes the level controller.
        mOutcome = Outcome::Failed;
        mFailure = "four collisions";
        return;
    }
    // Copied each frame so that timeLeft() still has the last clock reading after the manager is
    // gone.
    mMinutes = mManager->minutes;
    mSeconds = mManager->seconds;
    // Tested first, so a finished level counts as completed even if its manager is disabled in the
    // same frame.
    if (mManager->FinisheD) {
        mOutcome = Outcome::Completed;
    } else if (!mManager->enabled()) {
        mOutcome = Outcome::Failed;
        mFailure = "time out";
    } else if (mOutOfTerrain && mOutOfTerrain->activeInHierarchy()) {
        mOutcome = Outcome::Failed;
        mFailure = "out of terrain";
    }
}

void Autopilot::drive(float dt)
{
    const Driving d = drivingFor(vehicle);
    const Vec2 pos = position();
    const float v = speed();
    mPhaseTime += dt;
    // Time spent at a standstill without a break; a single frame at 0.05 m/s or more sets it back
    // to zero.
    mStillTime = std::fabs(v) < kStoppedSpeed ? mStillTime + dt : 0.0f;
    const float e = alongPlace();
    // How far the centre may be off and still count as parked: half the spare length less a margin
    // of 0.35 m, but at least 0.25 m. A 4.5 m vehicle in a 7 m place gets 0.5 × 2.5 - 0.35 = 0.9
    // m.
    const float slack = std::max(0.25f, 0.5f * (level.parkPlace.size.y - vehicle.length) - 0.35f);
    auto enter = [this](Phase p) {
        mPhase = p;
        mPhaseTime = 0.0f;
    };

    switch (mPhase) {
    case Phase::Waiting: break;
    case Phase::Driving: {
        const std::size_t placeIndex = mRoute.size() - 2;
        // Moves on once the vehicle's projection has passed the end of the segment, and can skip
        // several short ones in a frame. It stops at the segment that ends in the place's centre,
        // so mSegment + 1 is a valid index below and the tail serves only as a steering target.
        while (mSegment + 1 < placeIndex) {
            const Vec2 a = mRoute[mSegment], b = mRoute[mSegment + 1];
            const float t = glm::dot(pos - a, b - a) / std::max(1e-4f, glm::dot(b - a, b - a));
            if (t < 1.0f) break;
            ++mSegment;
        }
        // Projection on the current segment, then the look-ahead point along the route.
        const Vec2 a = mRoute[mSegment], b = mRoute[mSegment + 1];
        const float segLength = std::max(1e-4f, glm::length(b - a));
        const float t = std::clamp(glm::dot(pos - a, b - a) / (segLength * segLength), 0.0f, 1.0f);
        // Looking further ahead at speed keeps the steering calm: a car at 6 m/s uses 4 + 0.4 × 6
        // = 6.4 m.
        float ahead = d.lookahead + 0.4f * std::max(0.0f, v);
        Vec2 target = a + (b - a) * t;
        float fromProjection = segLength * (1.0f - t);
        std::size_t i = mSegment;
        // Spends the look-ahead distance segment by segment. With 3 m left on this segment, 6.4 m
        // of look-ahead reaches 3.4 m into the next; if that one is 10 m long, the target lies 6.6
        // m back from its end. On the last segment the target is held at the route's end.
        for (;;) {
            const Vec2 s0 = mRoute[i], s1 = mRoute[i + 1];
            const float len = glm::length(s1 - s0);
            const float left = i == mSegment ? fromProjection : len;
            if (ahead <= left || i + 2 >= mRoute.size()) {
                target = s1 - (s1 - s0) / std::max(1e-4f, len) * std::max(0.0f, left - ahead);
                break;
            }
            ahead -= left;
            ++i;
        }
        steerTowards(target, false);

        // Speed: cruise, slow for the turns, and plan the stop at the place's centre.
        float remaining = 0.0f;
        if (mSegment + 1 <= placeIndex) {
            remaining = glm::length(mRoute[mSegment + 1] - pos);
            for (std::size_t k = mSegment + 1; k < placeIndex; ++k) remaining += glm::length(mRoute[k + 1] - mRoute[k]);
        }
        // On the final segment the signed offset replaces the straight distance, so that sideways
        // error does not count as road left and the value drops below zero past the centre.
        if (mSegment + 1 == placeIndex) remaining = -e;
        // The speed from which the planned braking still stops in time, aiming 1 m short, with the
        // approach speed added. A car 5 m away gets sqrt(2 × 2 × 4) + 1.4 = 5.4 m/s; further out
        // the cruise speed caps it.
        float wanted = std::min(d.cruise, std::sqrt(2.0f * d.braking * std::max(0.0f, remaining - 1.0f)) + d.approach);
        // Uses the steering set just above in this frame, so steerTowards() has to run first. Full
        // lock halves the speed, and the next line keeps the vehicle from going slower than its
        // approach speed.
        wanted *= 1.0f - 0.5f * std::min(1.0f, std::fabs(mLastSteer));
        wanted = std::max(wanted, d.approach);
        setReverse(false);
        // Between the two thresholds the vehicle coasts, which stops throttle and brake from
        // alternating. For 6 m/s wanted, it accelerates below 5.85 and brakes above 7.5.
        setThrottle(v < wanted - 0.15f);
        setBrake(v > wanted + 1.5f);
        // Braking distance at 3 m/s². At 1.4 m/s that is about 0.33 m, so the brake goes on
        // roughly 0.43 m before the centre, counting the extra 0.1 m below.
        const float stopping = v * v / (2.0f * 3.0f);
        if (mSegment + 1 == placeIndex && e >= -stopping - 0.1f) enter(Phase::Stopping);
        break;
    }
    case Phase::Stopping:
        setThrottle(false);
        setSteer(0.0f);
        setBrake(true);
        // The offset is judged only after 0.3 s of standstill, since it still changes while the
        // vehicle rolls.
        if (mStillTime > 0.3f) enter(std::fabs(e) <= slack ? Phase::Holding : Phase::Adjusting);
        break;
    case Phase::Adjusting: {
        // Creep along the place's line until the centre is within the slack.
        const bool back = e > 0.0f;
        const float h = level.parkPlace.pose.heading * platform::kDegToRad;
        const Vec2 along{std::sin(h), std::cos(h)};
        // The aim lies 6 m beyond the centre in the direction of travel. Aiming at the centre
        // itself would make the steering angle swing wildly as the axle came close to it.
        const Vec2 aim = level.parkPlace.pose.position + along * (back ? -6.0f : 6.0f);
        setBrake(false);
        setReverse(back);
        steerTowards(aim, back);
        // The accelerator stays up for the first 0.2 s, so a gear change made above is in place
        // before the next press. After that it is pressed only below 0.7 m/s.
        setThrottle(std::fabs(v) < 0.7f && mPhaseTime > 0.2f);
        // Tighter than the slack accepted after stopping, which leaves room for the roll until the
        // brake holds: with 0.9 m of slack it brakes within 0.27 m.
        if (std::fabs(e) < 0.3f * slack) enter(Phase::Stopping);
        break;
    }
    case Phase::Holding:
        setThrottle(false);
        setSteer(0.0f);
        setBrake(true);
        // Both markers should be in by now; if not, straighten up towards the centre.
        if (mPhaseTime > 6.0f && std::fabs(e) > 0.1f) enter(Phase::Adjusting);
        break;
    }
}

// Pure pursuit: finds the wheel angle whose arc leads the reference axle through the target, then
// scales it to -1..1. With axles 2.6 m apart and a target 6 m away, 10° to the right, the angle is
// atan(2 × 2.6 × sin 10° / 6), about 8.6°; with a 40° limit that gives 0.21.
void Autopilot::steerTowards(Vec2 target, bool backwards)
{
    const Vec2 fwd = forward();
    const float wheelbase = vehicle.frontZ - vehicle.rearZ;
    // Forward: the rear axle follows the target; backwards the front axle does.
    const Vec2 reference = position() + fwd * (backwards ? vehicle.frontZ : vehicle.rearZ);
    const Vec2 towards = target - reference;
    // Kept at 1 m or more, because a target almost on the axle would otherwise demand full lock
    // for a tiny offset.
    const float distance = std::max(1.0f, glm::length(towards));
    // Measured in the direction of travel, so a target straight behind a reversing vehicle gives
    // an angle of zero.
    const float facing = headingOf(backwards ? -fwd : fwd);
    const float alpha = platform::deltaAngle(facing, headingOf(towards)) * platform::kDegToRad;
    float delta = std::atan(2.0f * wheelbase * std::sin(alpha) / distance) * platform::kRadToDeg;
    // In reverse, the same wheel angle turns the path to the opposite side.
    if (backwards) delta = -delta;
    const float limit = std::max(1.0f, mController->MaximumSteerAngle > 0.0f ? mController->MaximumSteerAngle
                                                                              : mController->MaxSteerInput);
    setSteer(std::clamp(delta / limit, -1.0f, 1.0f));
}

void Autopilot::setSteer(float u)
{
    // Stored before the control is chosen, so the speed plan and the trace see the wanted steering
    // in whichever mode is active.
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
    // This mode needs the input component's wheel to be set; it is dereferenced above without a
    // check.
    const float wanted = u * wheel.maximumSteeringAngle;
    if (!mFingerDown) {
        // The finger lands at the wheel's present angle, and this call only touches. Turning
        // starts with the next call.
        mFingerAngle = wheel.GetAngle();
        mFingerDown = true;
        input().fingerDown(kWheelFinger, fingerPoint(wheel.centerPoint));
        return;
    }
    // Small steps: the wheel follows the finger's angle from one drag event to the next.
    mFingerAngle += std::clamp(wanted - wheel.GetAngle(), -kFingerStep, kFingerStep);
    // The finger's angle is a running sum that is not wrapped at 360°, so it can follow a wheel
    // through more than one turn. Each call moves it by the remaining error, at most 40°: from 0°
    // towards 200° the first step is 40°.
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
    // Offset from the calibrated rest position. With a sensibility of 2, half steering needs a
    // tilt of 0.25; the floor of 0.01 keeps the division finite.
    const float x = car.zeroAc.x + u / std::max(0.01f, car.accelSensibility);
    input().setAcceleration({x, car.zeroAc.y, car.zeroAc.z});
}

void Autopilot::tapArrows(float u)
{
    // The arrows give full left, nothing or full right: hold them in turns of a few frames
    // so that they average u (tyres answer a held lock far better than a flicker).
    mTapClock += 1;
    // Three calls out of four end here, so an arrow's state lasts at least four frames.
    if (mTapClock < kTapFrames) return;
    mTapClock = 0;
    // Carries over what the arrows could not express. For a steady u of 0.4 the sums are 0.4, 0.8,
    // 0.2, 0.6 and 0, giving outputs 0, 1, 0, 1 and 0: two in five, which is 0.4. With u within
    // -1..1 the remainder stays within half a step.
    mSteerAccumulator = std::clamp(mSteerAccumulator + u, -1.5f, 1.5f);
    int out = 0;
    if (mSteerAccumulator > 0.5f) out = 1;
    else if (mSteerAccumulator < -0.5f) out = -1;
    mSteerAccumulator -= static_cast<float>(out);
    if (out == mSteerOut) return;
    mSteerOut = out;
    // Steer() takes true for left, while a positive value here means right.
    if (out > 0) mInput->Steer(false);
    else if (out < 0) mInput->Steer(true);
    else mInput->SteerRelease();
}

// mThrottle mirrors the pedal, so drive() can call this every frame and the input component gets
// one press and one release. Pressing it elsewhere would put the two out of step.
void Autopilot::setThrottle(bool on)
{
    if (on == mThrottle) return;
    mThrottle = on;
    if (on) mInput->Throttle();
    else mInput->ThrottleRalease();
}

void Autopilot::setBrake(bool on)
{
    if (on == mBrake) return;
    mBrake = on;
    mInput->Brake(on);
}

void Autopilot::setReverse(bool on)
{
    // Compares with the component's own gear rather than a private copy. The check is essential
    // because the call below is a toggle: repeated each frame, it would flip the gear back and
    // forth.
    if (mInput->ReverseGear == on) return;
    // The gear takes effect at the next press of the accelerator.
    setThrottle(false);
    mInput->ToggleReverse();
}

void Autopilot::releaseAll()
{
    // The input component may be gone along with its scene by the time the level ends.
    if (!mInput) return;
    setThrottle(false);
    if (mSteerOut != 0) {
        mSteerOut = 0;
        mInput->SteerRelease();
    }
    if (mFingerDown) {
        mFingerDown = false;
        input().fingerUp(kWheelFinger);
    }
}

// ---------------------------------------------------------------------------------------------

AutoplaySession startAutoplay(platform::Engine& engine, const AutoplayRequest& request, bool freshProgress)
{
    namespace keys = game::keys;
    // Problems are returned in session.error, and each of those returns comes before the scene is
    // registered or loaded.
    AutoplaySession session;
    session.request = request;
    const auto& contentDir = engine.config().contentDir;
    const char* kind = kindName(request.kind);

    std::string error;
    const auto levels = loadLevelSet(levelFile(contentDir, request.kind), request.kind, error);
    if (!levels) {
        session.error = error;
        return session;
    }
    const int count = static_cast<int>(levels->levels.size());
    if (request.level < 0 || request.level >= count) {
        session.error = platform::format("%s has %d levels (0 to %d): there is no level %d", kind, count, count - 1, request.level);
        return session;
    }
    VehicleCatalog catalog;
    try {
        catalog = loadVehicles(contentDir, request.kind);
    } catch (const std::exception& e) {
        session.error = e.what();
        return session;
    }

    platform::SavedStore& progress = engine.store();
    int vehicle = request.vehicle;
    if (freshProgress) {
        game::writeFirstRunDefaults(progress);
        // The on-screen steering wheel: the control a player steers finest with.
        progress.setInt(keys::kControll, game::saved(game::ControlMode::SteeringWheel));
        if (vehicle < 0) vehicle = 0;
        // The stored value is a count while levels are numbered from 0, so playing level 3 needs 4
        // unlocked.
        game::writeInt(progress, keys::levelsUnlocked(request.kind), std::max(1, request.level + 1));
        game::writeInt(progress, keys::owned(request.kind, vehicle), game::kYes);
    } else {
        // Someone's progress: play only what its owner could play.
        if (vehicle < 0) vehicle = game::readInt(progress, keys::chosenVehicle(request.kind));
        const int unlocked = game::readInt(progress, keys::levelsUnlocked(request.kind));
        // With 3 levels unlocked, levels 0 to 2 may be played and level 3 is refused.
        if (request.level >= unlocked) {
            session.error = platform::format("%s level %d is locked in this progress (%d unlocked)", kind, request.level, unlocked);
            return session;
        }
        // Ownership is looked up only for a vehicle that exists. Another index falls through to
        // the range check below, which gives the clearer message.
        if (vehicle >= 0 && vehicle < static_cast<int>(catalog.vehicles.size()) &&
            game::readInt(progress, keys::owned(request.kind, vehicle)) != game::kYes) {
            session.error = platform::format("%s %d is not owned in this progress", kind, vehicle);
            return session;
        }
    }
    const int vehicles = static_cast<int>(catalog.vehicles.size());
    if (vehicle < 0 || vehicle >= vehicles) {
        session.error = platform::format("%s has %d vehicles (0 to %d): there is no vehicle %d", kind, vehicles, vehicles - 1, vehicle);
        return session;
    }
    // Written to a given store too, so a run on saved progress also changes the saved choice of
    // vehicle and level.
    game::writeInt(progress, keys::chosenVehicle(request.kind), vehicle);
    game::writeInt(progress, keys::chosenLevel(request.kind), request.level);
    // Read after the first-run defaults are written, so the result counts only coins gained during
    // the run.
    session.coinsBefore = progress.getInt(keys::kCoins);
    session.level = levels->levels[static_cast<std::size_t>(request.level)];
    session.vehicle = catalog.vehicles[static_cast<std::size_t>(vehicle)];

    if (!engine.scenes().isRegistered(levelSceneName(request.kind))) registerScenes(engine);
    const std::string sceneName = levelSceneName(request.kind);
    // The level's name is registered with a builder that adds the autopilot to the usual scene. It
    // captures copies because it can run after this function has returned and the session has
    // moved on.
    engine.scenes().registerScene(sceneName, [level = session.level, entry = session.vehicle, k = request.kind](platform::Scene& scene) {
        buildLevelScene(scene, k);
        auto& pilot = scene.createObject("Autopilot").addComponent<Autopilot>();
        // Filled in while the scene is being built, because start() makes the route from the level
        // data.
        pilot.level = level;
        pilot.vehicle = entry;
    });
    engine.scenes().loadScene(sceneName);
    return session;
}

AutoplayResult finishAutoplay(platform::Engine& engine, const AutoplaySession& session)
{
    AutoplayResult result;
    result.kind = session.request.kind;
    result.level = session.request.level;
    result.levelName = session.level.name;
    result.error = session.error;
    if (!session.error.empty()) return result;

    // A level without a clock still ends: give it five minutes.
    const double limit = (session.level.timeLimit ? session.level.clockSeconds() : 300.0) + 20.0;
    platform::Ref<Autopilot> pilot;
    // A frame budget rather than real time: a 120 s clock gives 140 s, or 8400 frames. The extra
    // 20 s let the level's own time-out come first.
    for (int frame = 0; frame < static_cast<int>(limit * 60.0); ++frame) {
        // A stop request ends the run between frames, as it ends the ordinary game loop.
        if (engine.app().quitRequested()) {
            result.stopped = true;
            break;
        }
        engine.step(1.0 / 60.0);
        // Found again only when a scene load replaced it.
        if (!pilot) pilot = engine.scene().findObjectOfType<Autopilot>();
        if (!pilot) {
            // Having no pilot is normal while a load is pending. Without one, the level scene has
            // been left and there is nothing more to wait for.
            if (engine.scenes().hasPendingLoad()) continue;
            break;
        }
        if (pilot->outcome() != Autopilot::Outcome::Running) break;
    }
    if (!pilot && result.stopped) {
        result.failure = "stopped";
        return result;
    }
    if (!pilot) {
        result.failure = "the level scene ended: " + engine.scenes().activeSceneName();
        // The first error in the log is taken as the cause, since later ones may only follow from
        // it. Setting it turns the run into an error for the callers, not just a failed level.
        for (const auto& line : engine.log().lines())
            if (line.level == platform::LogLevel::Error) {
                result.error = line.text;
                break;
            }
        return result;
    }
    // A stopped run cannot be completed as well: the loop leaves as soon as the outcome changes,
    // before the next look at the quit request.
    result.completed = pilot->outcome() == Autopilot::Outcome::Completed;
    result.collisions = pilot->collisions();
    result.timeLeft = pilot->timeLeft();
    if (result.stopped) result.failure = "stopped";
    else if (pilot->outcome() == Autopilot::Outcome::Running) result.failure = "did not finish";
    else result.failure = pilot->failure();
    result.coins = engine.store().getInt(game::keys::kCoins) - session.coinsBefore;
    result.gameSeconds = engine.time().time();
    return result;
}

AutoplayResult runAutoplay(const platform::EngineConfig& config, const AutoplayRequest& request,
                           std::unique_ptr<platform::SavedStore> store)
{
    platform::Engine engine(config);
    engine.settings().load(config.contentDir / "settings.json", engine.log());
    platform::applySettings(engine);
    // Noted before the store is moved into the engine, because the pointer is null afterwards in
    // either case.
    const bool fresh = store == nullptr;
    if (!fresh) engine.setStore(std::move(store));
    return finishAutoplay(engine, startAutoplay(engine, request, fresh));
}

std::string resultLine(const AutoplayResult& r)
{
    // Stopped is tested first, so an interrupted run is not printed as a failure. The coins carry
    // a sign, as they are a difference.
    return platform::format("result: %s kind=%s level=%d collisions=%d time_left=%s coins=%+d",
                            r.stopped ? "stopped" : r.completed ? "completed" : "failed", kindName(r.kind), r.level, r.collisions,
                            r.timeLeft.c_str(), r.coins);
}

bool verifyLevels(const platform::EngineConfig& config, std::ostream& out)
{
    bool all = true;
    char row[200];
    std::snprintf(row, sizeof row, "%-6s %5s  %-18s %-10s %-9s %s\n", "kind", "level", "name", "result", "time left",
                  "collisions");
    out << row;
    for (auto kind : game::kVehicleTypes) {
        std::string error;
        const auto levels = loadLevelSet(levelFile(config.contentDir, kind), kind, error);
        if (!levels) {
            // A kind whose levels do not load makes the whole check fail, but the remaining kinds
            // are still played.
            out << error << "\n";
            all = false;
            continue;
        }
        for (int i = 0; i < static_cast<int>(levels->levels.size()); ++i) {
            AutoplayRequest request;
            request.kind = kind;
            request.level = i;
            request.vehicle = 0;
            // No store is passed, so each level gets its own engine and fresh progress, and no
            // result depends on the levels before it.
            const AutoplayResult r = runAutoplay(config, request);
            const std::string result = !r.error.empty() ? "error" : r.stopped ? "stopped" : r.completed ? "completed" : "failed";
            std::snprintf(row, sizeof row, "%-6s %5d  %-18s %-10s %-9s %d", kindName(kind), i,
                          levels->levels[static_cast<std::size_t>(i)].name.c_str(), result.c_str(), r.timeLeft.c_str(),
                          r.collisions);
            out << row;
            if (!r.completed) out << "  (" << (r.error.empty() ? r.failure : r.error) << ")";
            out << "\n";
            all = all && r.completed;
            // A stop makes the check false even when each level so far was completed, because the
            // rest were not played.
            if (r.stopped) return false;
        }
    }
    return all;
}

int runAutopilotCommand(const AppOptions& options, platform::EngineConfig config, std::ostream& out)
{
    // One result line is the whole output; the engine's log shows only with --dev.
    config.logEcho = options.dev;
    // Saved progress needs both a folder and --autoplay; otherwise the data folder is emptied.
    const bool keepProgress = !options.dataDir.empty() && options.autoplay;
    config.dataDir = keepProgress ? options.dataDir : std::filesystem::path();
    if (options.verifyLevels) {
        const bool all = verifyLevels(config, out);
        // The signal is asked for directly, since a false result does not tell a stop from a
        // failed level.
        if (platform::stopSignalReceived()) stoppedNote(std::cerr);
        return all ? 0 : 1;
    }

    AutoplayRequest request;
    // A kind name that is not recognised plays a car level.
    request.kind = kindFromName(options.kind).value_or(game::VehicleType::Car);
    request.level = options.level;
    request.vehicle = options.vehicle;
    std::unique_ptr<platform::SavedStore> store;
    // The store is opened before the engine and its log exist, so it gets a log of its own that
    // echoes from warnings up.
    platform::Log storeLog;
    storeLog.setEchoLevel(platform::LogLevel::Warning);
    if (keepProgress) {
        std::error_code ec;
        std::filesystem::create_directories(config.dataDir, ec);
        store = platform::SavedStore::open(config.dataDir / "progress.db", storeLog);
    }
    const AutoplayResult result = runAutoplay(config, request, std::move(store));
    if (result.stopped) stoppedNote(std::cerr);
    // An error goes to the error stream and no result line is printed, so a script reading the
    // output does not take it for a played level.
    if (!result.error.empty()) {
        std::cerr << "velmora-parking: " << result.error << "\n";
        return 2;
    }
    out << resultLine(result) << "\n";
    return result.completed ? 0 : 1;
}

} // namespace scenes
