/*
 * Measures how a vehicle handles by driving it through the player's input component and reading
 * speed, position and heading back from physics. Each measurement builds a fresh HandlingRig,
 * usually brings it to a speed with reach, then sets the controls and calls run with a stop
 * condition and a per-frame sampler. Pedal and steering states persist between run calls, so the
 * order of the input calls is part of each manoeuvre. A speed that cannot be reached leaves the
 * result at its defaults or kNotReached.
 */
#include "support/handling.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "scenes/trailer_prefab.h"
#include "scenes/vehicle_prefab.h"
#include "support/physics_fixtures.h"

namespace testing_support {

using platform::Vec3;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kStill = 0.05f;        // m/s: at rest
constexpr float kWalkingPace = 8.0f;   // km/h held for the turning circle
constexpr double kSettle = 1.5;        // s for the input component to find the vehicle and the springs to settle
constexpr int kWindowFrames = 6;       // 0.1 s: five physics steps, whatever the frame phase
constexpr float kTipped = 0.64278761f; // cos 50°: up axis this far from vertical is on its side
constexpr float kGravity = 9.81f;     // m/s², the world's

float yawOf(const platform::Transform& t)
{
    // Zero along +z and 90 along +x. The result jumps between 180 and -180, which HandlingRig::run
    // smooths out.
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * platform::kRadToDeg;
}

/// GAS down until `kmh`, in a straight line.
bool reach(HandlingRig& r, float kmh, double seconds = 40.0)
{
    // The GAS is still down on return, whether or not the speed was reached; the caller releases
    // it or goes on with holdSpeed.
    r.input->Throttle();
    r.run(seconds, [&] { return r.kmh() >= kmh; });
    return r.kmh() >= kmh;
}

/// GAS pressed below `kmh` and released above it.
void holdSpeed(HandlingRig& r, float kmh)
{
    // Has to be called on each frame, as it only sets the pedal for the speed of the moment. The
    // speed therefore swings slightly around `kmh`.
    if (r.kmh() < kmh) r.input->Throttle();
    else r.input->ThrottleRalease();
}

// The y of the unit up axis is the cosine of the tilt: 1 upright, 0 flat on its side, negative
// when rolled over.
bool onItsSide(const platform::Rigidbody& b) { return b.transform().up().y < kTipped; }

} // namespace

HandlingRig::HandlingRig(game::VehicleType kind, int index, bool withTrailer)
{
    entry = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles.at(static_cast<std::size_t>(index));
    const platform::Prefab prefab = scenes::vehiclePrefab(entry, index);
    t->scenes().registerScene("HandlingTrack", [this, prefab, withTrailer](platform::Scene& s) {
        makeGround(s, 0.0f, 0.0f);
        vehicle = &s.instantiate(prefab, Vec3(0.0f), platform::Quat(1, 0, 0, 0));
        if (withTrailer) s.createObject("TrailerSpawner").addComponent<scenes::TrailerSpawner>().truck = entry;
        auto& in = s.createObject("CarInput").addComponent<game::CarInput>();
        in.arrowControlls = s.createObject("Arrows");
        in.steeringWheelControll = s.createObject("SteeringWheelControls");
        in.ReverseTarget = s.createObject("GearIndicator").addComponent<platform::Image>();
        input = &in;
    });
    t->scenes().loadNow("HandlingTrack");
    car = vehicle->getComponent<game::CarController>();
    body = vehicle->getComponent<platform::Rigidbody>();
    if (withTrailer)
        if (platform::GameObject* go = t.scene().findWithTag("Trailer")) trailer = go->getComponent<platform::Rigidbody>();
    // Taken before the first run, so the yaw at the start is not counted as a turn. Settling may
    // still turn the vehicle a little, so measurements compare against a heading read at their own
    // start.
    mLastYaw = yawOf(vehicle->transform());
    run(kSettle);
}

double HandlingRig::run(double seconds, const std::function<bool()>& stop, const std::function<void()>& each)
{
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    int i = 0;
    for (; i < frames; ++i) {
        // Tested before the step, so a condition that already holds costs no frame and returns 0.
        // It is not tested again after the last frame, so callers that must tell success from a
        // timeout check the condition themselves.
        if (stop && stop()) break;
        t.step();
        const float yaw = yawOf(vehicle->transform());
        float d = yaw - mLastYaw;
        // Takes the short way round: from 179 to -179 the difference is -358, which becomes a turn
        // of 2 degrees. This holds as long as the vehicle turns less than 180 degrees in a frame.
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        mHeading += d;
        mLastYaw = yaw;
        if (each) each();
    }
    return i * kFrame;
}

float HandlingRig::kmh() const { return glm::length(body->velocity()) * game::kMsToKph; }

Vec3 HandlingRig::position() const { return vehicle->transform().position(); }

Acceleration accelerate(game::VehicleType kind, int index, bool withTrailer)
{
    HandlingRig r(kind, index, withTrailer);
    Acceleration a;
    r.input->Throttle();
    double time = 0.0, lastGain = 0.0;
    float best = 0.0f;
    // Until the speed has stopped growing for 3 s.
    r.run(60.0, [&] { return time - lastGain > 3.0; }, [&] {
        time += kFrame;
        const float v = r.kmh();
        // The infinite start value marks a time not yet taken, so only the first crossing is
        // recorded.
        if (v >= 30.0f && a.to30 == kNotReached) a.to30 = static_cast<float>(time);
        if (v >= 50.0f && a.to50 == kNotReached) a.to50 = static_cast<float>(time);
        // Only a gain of more than 0.2 km/h over `best` restarts the 3 s wait. Growth of 0.1 km/h
        // per second passes that in just over 2 s and keeps the run going; 0.05 per second gains
        // only 0.15 in 3 s and ends it.
        if (v > best + 0.2f) {
            best = v;
            lastGain = time;
        }
        a.top = std::max(a.top, v);
    });
    return a;
}

Stop brakeFrom(game::VehicleType kind, int index, float kmh, float steer)
{
    HandlingRig r(kind, index);
    Stop s;
    if (!reach(r, kmh)) return s;
    r.input->ThrottleRalease();
    r.input->Brake(true);
    r.input->SteerInput = steer;
    const Vec3 from = r.position();
    const float heading = r.heading();
    r.run(30.0, [&] { return glm::length(r.body->velocity()) < kStill; });
    // Measured in a straight line from start to rest, so with steering it is the chord of the path
    // and not its length.
    s.distance = glm::distance(from, r.position());
    s.heading = std::abs(r.heading() - heading);
    return s;
}

Coast coastFrom30(game::VehicleType kind, int index)
{
    HandlingRig r(kind, index);
    Coast c;
    // Starts slightly above 30 km/h so that the GAS is already up when the speed falls through 30
    // and the measurement begins.
    if (!reach(r, 31.0f)) return c;
    r.input->ThrottleRalease();
    r.run(5.0, [&] { return r.kmh() <= 30.0f; });
    const Vec3 at30 = r.position();
    const double t = r.run(120.0, [&] { return r.kmh() <= 10.0f; });
    // 20 km/h is 5.56 m/s, so a fall lasting 10 s gives 0.56 m/s². The lower bound of one frame
    // prevents a division by zero.
    c.decel = static_cast<float>((20.0 / 3.6) / std::max(t, kFrame));
    c.distance = glm::distance(at30, r.position());
    r.run(20.0, [&] { return r.kmh() <= 3.0f; });
    if (r.kmh() > 3.0f) {
        // Held at walking pace by the idle creep: it never rolls to rest by itself.
        c.peakDecelSlow = c.restFrom3 = kNotReached;
        return c;
    }
    const Vec3 at3 = r.position();
    // Holds the starting speed because the stop condition reads speeds.back() before the first
    // sample is added.
    std::vector<float> speeds{glm::length(r.body->velocity())};
    r.run(60.0, [&] { return speeds.back() < kStill; }, [&] { speeds.push_back(glm::length(r.body->velocity())); });
    // Compares samples six frames apart, which evens out single-frame jitter: a loss of 0.2 m/s
    // across 0.1 s counts as 2 m/s². With six samples or fewer the peak stays 0.
    for (std::size_t i = kWindowFrames; i < speeds.size(); ++i)
        c.peakDecelSlow = std::max(c.peakDecelSlow, (speeds[i - kWindowFrames] - speeds[i]) / (kWindowFrames * static_cast<float>(kFrame)));
    c.restFrom3 = glm::distance(at3, r.position());
    return c;
}

float gasTap(game::VehicleType kind, int index, float seconds)
{
    HandlingRig r(kind, index);
    const Vec3 from = r.position();
    r.input->Throttle();
    r.run(seconds);
    r.input->ThrottleRalease();
    // Runs a full second before testing for rest, as after a very short tap the vehicle may not
    // have picked up speed yet and would pass for stopped.
    r.run(1.0);
    r.run(60.0, [&] { return glm::length(r.body->velocity()) < kStill; });
    return glm::distance(from, r.position());
}

float turningCircle(game::VehicleType kind, int index)
{
    HandlingRig r(kind, index);
    // Turning right, the front left wheel runs outermost.
    auto outerWheel = [&] {
        Vec3 p;
        platform::Quat q;
        r.car->Wheel_Colliders[0]->getWorldPose(p, q);
        // Height is dropped so that suspension travel does not add to the diameter.
        return Vec3(p.x, 0.0f, p.z);
    };
    const Vec3 from = outerWheel();
    const float heading = r.heading();
    float widest = 0.0f;
    r.input->Steer(false);
    // On a circle the distance from the start is greatest after half a turn. Going on to 200
    // degrees leaves room for the wheels taking time to reach full lock, and the maximum ignores
    // the shrinking distance afterwards.
    r.run(90.0, [&] { return r.heading() - heading >= 200.0f; }, [&] {
        holdSpeed(r, kWalkingPace);
        widest = std::max(widest, glm::distance(from, outerWheel()));
    });
    return widest;
}

float fullInputAngleAt(game::VehicleType kind, int index, float kmh)
{
    HandlingRig r(kind, index);
    if (!reach(r, kmh)) return kNotReached;
    r.input->Steer(false);
    // A single frame passes the arrow press on to the wheel while the speed is still close to
    // `kmh`.
    r.run(kFrame);
    return r.car->Wheel_Colliders[0]->steerAngle;
}

Cornering corner(game::VehicleType kind, int index, float kmh)
{
    HandlingRig r(kind, index);
    Cornering c;
    if (!reach(r, kmh)) return c;
    r.input->Steer(false);
    // Lets the turn become steady before the averaging below begins.
    r.run(3.0, {}, [&] { holdSpeed(r, kmh); });
    double lateral = 0.0, roll = 0.0;
    int n = 0;
    r.run(2.0, {}, [&] {
        holdSpeed(r, kmh);
        // Speed times yaw rate is the sideways acceleration of a steady turn: 10 m/s at 0.5 rad/s
        // gives 5 m/s², about 0.51 g.
        lateral += glm::length(r.body->velocity()) * std::abs(r.body->angularVelocity().y);
        // The y of the unit right axis is the sine of the roll. Rounding can push it just past 1,
        // where asin would return NaN, hence the clamp.
        roll += std::abs(std::asin(std::clamp(r.vehicle->transform().right().y, -1.0f, 1.0f))) * platform::kRadToDeg;
        ++n;
    });
    c.lateralG = static_cast<float>(lateral / n / kGravity);
    c.rollDegrees = static_cast<float>(roll / n);
    return c;
}

float reverseTime(game::VehicleType kind, int index, float metres)
{
    HandlingRig r(kind, index);
    const Vec3 from = r.position();
    r.input->ToggleReverse();
    r.input->Throttle();
    const double t = r.run(60.0, [&] { return glm::distance(from, r.position()) >= metres; });
    // Checks the distance again, since the run may also have ended on its 60 s limit.
    return glm::distance(from, r.position()) >= metres ? static_cast<float>(t) : kNotReached;
}

float reverseSpeedAfter(game::VehicleType kind, int index, float seconds)
{
    HandlingRig r(kind, index);
    r.input->ToggleReverse();
    r.input->Throttle();
    r.run(seconds);
    return r.kmh();
}

OppositeStop oppositePedalFrom(game::VehicleType kind, int index, float kmh)
{
    HandlingRig r(kind, index);
    OppositeStop s;
    if (!reach(r, kmh)) return s;
    r.input->ThrottleRalease();
    r.input->ToggleReverse();
    r.input->Throttle();
    const Vec3 from = r.position();
    // Signed, unlike kmh(), so that the change from rolling forward to driving backward shows.
    auto rolling = [&] { return glm::dot(r.body->velocity(), r.vehicle->transform().forward()); };
    r.run(30.0, [&] { return rolling() <= 0.0f; });
    s.distance = glm::distance(from, r.position());
    // Two more seconds with the pedal down separate a vehicle that merely stops from one that
    // pulls away in reverse.
    r.run(2.0);
    s.drivesBack = rolling() < -0.5f;
    return s;
}

Launch launch(game::VehicleType kind, int index)
{
    HandlingRig r(kind, index);
    Launch l;
    const Vec3 from = r.position();
    std::vector<float> speeds{0.0f};
    r.input->Throttle();
    double time = 0.0;
    r.run(3.0, {}, [&] {
        time += kFrame;
        if (l.moveTime == kNotReached && glm::distance(from, r.position()) >= 0.05f) l.moveTime = static_cast<float>(time);
        speeds.push_back(glm::length(r.body->velocity()));
    });
    const float window = kWindowFrames * static_cast<float>(kFrame);
    // Compares two neighbouring windows, so it needs 12 earlier samples. Speeds of 0, 0.1 and 0.4
    // m/s at 0.1 s intervals give accelerations of 1 and 3 m/s², a surge of 2.
    for (std::size_t i = 2 * kWindowFrames; i < speeds.size(); ++i) {
        const float a1 = (speeds[i] - speeds[i - kWindowFrames]) / window;
        const float a0 = (speeds[i - kWindowFrames] - speeds[i - 2 * kWindowFrames]) / window;
        l.surge = std::max(l.surge, a1 - a0);
    }
    return l;
}

float creepSpeed(game::VehicleType kind, int index, bool reverse)
{
    HandlingRig r(kind, index);
    if (reverse) r.input->ToggleReverse();
    r.input->Throttle();
    r.run(1.0);
    r.input->ThrottleRalease();
    // Time for the speed from the tap to die away, leaving what the vehicle holds without the GAS.
    r.run(8.0);
    return r.kmh();
}

float lockToLock(game::VehicleType kind, int index)
{
    HandlingRig r(kind, index);
    const platform::WheelCollider& wheel = *r.car->Wheel_Colliders[0];
    r.input->Steer(true);
    r.run(4.0);
    const float left = wheel.steerNow();
    r.input->Steer(false);
    // The angle to the left is negative, so its mirror image is the target: from -30 the run ends
    // at 29.99. The small tolerance keeps rounding from holding it back.
    const double t = r.run(10.0, [&] { return wheel.steerNow() >= -left - 0.01f; });
    return static_cast<float>(t);
}

float peakCornering(game::VehicleType kind, int index)
{
    float peak = 0.0f;
    for (float kmh : {20.0f, 30.0f, 40.0f, 50.0f}) {
        for (float steer : {0.25f, 0.5f, 0.75f, 1.0f}) {
            // A new rig for each pair of speed and steering, so a slide in one trial cannot affect
            // the next.
            HandlingRig r(kind, index);
            // Leaves only the steering loop, since a speed out of reach is out of reach for the
            // other inputs too.
            if (!reach(r, kmh)) break;
            r.input->SteerInput = steer;
            r.run(2.0, {}, [&] { holdSpeed(r, kmh); });
            // The acceleration across the path, from the velocity's change over 0.1 s windows:
            // a car sliding round on its axis turns fast without cornering hard.
            std::vector<Vec3> v{r.body->velocity()};
            r.run(1.5, {}, [&] {
                holdSpeed(r, kmh);
                v.push_back(r.body->velocity());
            });
            double lateral = 0.0;
            int n = 0;
            for (std::size_t i = kWindowFrames; i < v.size(); ++i) {
                const Vec3 a = (v[i] - v[i - kWindowFrames]) / (kWindowFrames * static_cast<float>(kFrame));
                const Vec3 mid = 0.5f * (v[i] + v[i - kWindowFrames]);
                const float speed = glm::length(mid);
                // Near standstill the direction of travel is ill-defined and the division below
                // could be by zero, so such windows are left out of the mean.
                if (speed < 0.5f) continue;
                // The cross product with the unit direction keeps only the part across the path:
                // travelling along z with an acceleration of (3, 0, 4), it yields 3.
                lateral += glm::length(glm::cross(mid / speed, Vec3(a.x, 0.0f, a.z)));
                ++n;
            }
            if (n > 0) peak = std::max(peak, static_cast<float>(lateral / n / kGravity));
        }
    }
    return peak;
}

Tip fullLockWithTrailer(game::VehicleType kind, int index, float kmh)
{
    HandlingRig r(kind, index, true);
    Tip tip;
    if (!r.trailer || !reach(r, kmh)) return tip;
    r.input->Steer(false);
    const float heading = r.heading();
    r.run(8.0, [&] { return r.heading() - heading >= 180.0f; }, [&] {
        holdSpeed(r, kmh);
        // Once set, a flag stays set, even if the body rights itself later.
        tip.trailer = tip.trailer || onItsSide(*r.trailer);
        tip.truck = tip.truck || onItsSide(*r.body);
    });
    r.input->ThrottleRalease();
    // Keeps watching after the GAS is released, because a tip that began in the turn may take a
    // moment to pass the limit.
    r.run(3.0, {}, [&] {
        tip.trailer = tip.trailer || onItsSide(*r.trailer);
        tip.truck = tip.truck || onItsSide(*r.body);
    });
    return tip;
}

} // namespace testing_support
