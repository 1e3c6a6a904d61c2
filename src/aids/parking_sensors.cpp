/*
 * Measures the clearance at both ends of the vehicle with raycasts and presents it as beeps and
 * coloured cells. fixedUpdate() refills mZones on every kMeasureEvery-th step, while update()
 * drives sound() and paint() from the stored distances, so frames in between reuse the last
 * measurement. A zone without a hit holds infinity, which passes through the minimums and range
 * tests as out of range without a special case.
 */
#include "aids/parking_sensors.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/time.h"

namespace game::aids {

using platform::Vec3;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
/// Height of the rays above the bottom of the body (m): bumper height, under most noses.
constexpr float kSensorHeight = 0.35f;
/// The outer zones look this far out to the side (degrees), as corner sensors do.
constexpr float kCornerAngle = 35.0f;
/// Rays start this far inside the bumper so a body pressed against it is still seen.
constexpr float kInset = 0.05f;
/// Hits on surfaces facing this much upwards are ground or ramp, not obstacles.
constexpr float kGroundNormalY = 0.7f;

// An attached rigidbody decides the matter alone; only colliders without one are traced through
// their parents. A null body matches nothing, so a missing trailer excludes no hits.
bool belongsTo(const platform::Collider& c, const platform::GameObject* body)
{
    if (!body) return false;
    if (const platform::Rigidbody* rb = c.attachedRigidbody()) return &rb->gameObject() == body;
    for (const platform::Transform* t = &c.transform(); t; t = t->parent())
        if (&t->gameObject() == body) return true;
    return false;
}

// The limits are tested from near to far, so a distance exactly on a limit takes the farther
// colour: 0.6 is yellow, not orange. Infinity falls through to the dim grey.
platform::Color zoneColour(float d)
{
    if (d < ParkingSensors::kSolid) return {0.90f, 0.18f, 0.16f, 0.95f};
    if (d < 0.6f) return {0.96f, 0.50f, 0.12f, 0.95f};
    if (d < 1.0f) return {0.98f, 0.82f, 0.20f, 0.95f};
    if (d < ParkingSensors::kRange) return {0.30f, 0.78f, 0.36f, 0.95f};
    return {0.20f, 0.22f, 0.26f, 0.55f};
}

} // namespace

float ParkingSensors::beepGap(float d)
{
    // Written as a negated comparison so that infinity and NaN both end up silent.
    if (!(d < kRange)) return -1.0f;
    if (d < kSolid) return 0.0f;
    // Linear between the two limits: at 0.9 m, t is 0.5 and the gap is 0.12 + 0.5 * 0.58 = 0.41 s.
    const float t = (d - kSolid) / (kRange - kSolid);
    return kFastestGap + t * (kSlowestGap - kFastestGap);
}

float ParkingSensors::distance(End end) const
{
    const auto& z = mZones[end];
    return std::min({z[0], z[1], z[2]});
}

void ParkingSensors::findVehicle()
{
    if (!mVehicle) {
        if (platform::GameObject* v = scene().findWithTag("Player")) {
            mVehicle = v;
            mVehicleBody = v->getComponent<platform::Rigidbody>();
            mVehicleBox = footprintOf(*v);
        }
    }
    // Looked up separately on each measurement while absent, so a trailer that appears after the
    // vehicle is still picked up.
    if (!mTrailer) {
        if (platform::GameObject* t = scene().findWithTag("Trailer")) {
            mTrailer = t;
            mTrailerBody = t->getComponent<platform::Rigidbody>();
            mTrailerBox = footprintOf(*t);
        }
    }
}

// Only ever lowers the values in zones, so the caller must fill them with infinity first, as
// measure() does.
void ParkingSensors::sense(const platform::GameObject& body, const Footprint& box, bool front,
                           std::array<float, 3>& zones) const
{
    const platform::Transform& t = body.transform();
    const platform::Rigidbody* self = &body == mVehicle.get() ? mVehicleBody.get() : mTrailerBody.get();
    const float faceZ = front ? box.max.z - kInset : box.min.z + kInset;
    const float y = box.min.y + kSensorHeight;
    const float out = front ? 1.0f : -1.0f;
    for (int zone = 0; zone < 3; ++zone) {
        // Left, centre and right thirds of the bumper; the corners look out to their side.
        const float x = box.min.x + box.width() * (static_cast<float>(zone) + 0.5f) / 3.0f;
        const float side = static_cast<float>(zone - 1); // -1 left, 0 centre, +1 right
        for (const float angle : {0.0f, kCornerAngle * side}) {
            if (zone == Centre && angle != 0.0f) continue;
            const float a = glm::radians(angle);
            // At the rear only z is reversed, so the left zone stays on the vehicle's left at both
            // ends.
            const Vec3 localDir(std::sin(a) , 0.0f, out * std::cos(a));
            const Vec3 origin = t.transformPoint(Vec3(x, y, faceZ));
            const Vec3 dir = t.transformDirection(localDir);
            // The ray is longer by the inset, which is taken off again below, so the full kRange
            // is covered from the bumper. The loop stops at the first accepted hit and therefore
            // relies on hits arriving nearest first.
            for (const platform::RaycastHit& hit : physics().raycastAll(origin, dir, kRange + kInset, self)) {
                if (!hit.collider || belongsTo(*hit.collider, mVehicle.get()) || belongsTo(*hit.collider, mTrailer.get())) continue;
                // Skips surfaces tilted less than about 45 degrees from level and goes on to the
                // next hit on the same ray.
                if (hit.normal.y > kGroundNormalY) continue;
                // A hit at 0.45 counts as 0.40 m; one inside the inset would be negative and is
                // held at 0.
                zones[static_cast<std::size_t>(zone)] = std::min(zones[static_cast<std::size_t>(zone)], std::max(0.0f, hit.distance - kInset));
                break;
            }
        }
    }
}

void ParkingSensors::measure()
{
    for (auto& end : mZones) end.fill(kInf);
    if (mVehicle && !mVehicleBox.empty()) {
        sense(*mVehicle, mVehicleBox, true, mZones[Front]);
        // With a trailer the truck's own tail is hidden behind it: the trailer's tail senses.
        if (mTrailer && !mTrailerBox.empty()) sense(*mTrailer, mTrailerBox, false, mZones[Rear]);
        else sense(*mVehicle, mVehicleBox, false, mZones[Rear]);
    }
}

void ParkingSensors::sound(float nearest)
{
    if (!beeper) return;
    const float gap = beepGap(nearest);
    // Exact comparison works here because beepGap() returns a literal 0 for the steady case.
    const bool steady = gap == 0.0f;
    // Acts only on a change of state; calling play() on every frame would keep restarting the
    // tone.
    if (steady != mToneOn) {
        mToneOn = steady;
        beeper->stop();
        if (steady && tone) {
            beeper->clip = tone;
            beeper->loop = true;
            beeper->play();
        }
    }
    // Catches silence (-1) and the steady tone (0) alike, so moving back out past kSolid also
    // gives a beep at once.
    if (gap <= 0.0f) {
        mSinceBeep = kSlowestGap; // the first beep comes at once on entering the range
        return;
    }
    mSinceBeep += time().deltaTime();
    if (mSinceBeep >= gap && beep) {
        mSinceBeep = 0.0f;
        beeper->loop = false;
        beeper->playOneShot(beep);
    }
}

void ParkingSensors::paint()
{
    const float nearest = std::min(distance(Front), distance(Rear));
    if (strip) strip->setActive(nearest < kRange);
    for (int end = 0; end < 2; ++end)
        for (int zone = 0; zone < 3; ++zone)
            if (platform::Image* cell = cells[static_cast<std::size_t>(end)][static_cast<std::size_t>(zone)].get())
                cell->color = zoneColour(mZones[static_cast<std::size_t>(end)][static_cast<std::size_t>(zone)]);
}

void ParkingSensors::fixedUpdate()
{
    // The counter starts at kMeasureEvery, so the very first step already measures.
    if (++mStepsSinceMeasure < kMeasureEvery) return;
    mStepsSinceMeasure = 0;
    findVehicle();
    measure();
}

void ParkingSensors::update()
{
    if (time().timeScale() <= 0.0f || !game::levelRunning(report)) {
        if (strip) strip->setActive(false);
        if (mToneOn && beeper) beeper->stop();
        // Clearing the flag lets sound() see a change and start the tone again if the vehicle is
        // still within kSolid after a pause.
        mToneOn = false;
        return;
    }
    sound(std::min(distance(Front), distance(Rear)));
    paint();
}

// Update() stops the tone and hides the strip only while it runs, so disabling has to do both
// itself.
void ParkingSensors::onDisable()
{
    if (beeper && mToneOn) beeper->stop();
    mToneOn = false;
    if (strip) strip->setActive(false);
}

} // namespace game::aids
