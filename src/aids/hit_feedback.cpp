/*
 * Turns the level's collision count and final result into toasts, markers, sounds and panel lines.
 * A listener added to the vehicle keeps the latest contact, while update() compares the reported
 * count with mSeen and announces a rise through counted(); animate() then ages whatever that
 * started. explainEnd() can be reached from the onEnded callback or from update(), and whichever
 * comes first with a finished result does the work.
 */
#include "aids/hit_feedback.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/strings.h"
#include "platform/time.h"
#include "progress/collision_item.h"
#include "progress/collision_item_car.h"
#include "progress/parking_manager.h"

namespace game::aids {

using platform::Vec3;

// Walks from the hit object up through its parents, so a hit on a child part is named after the
// nearest ancestor that carries one of the two components.
std::string obstacleName(const platform::GameObject& hit)
{
    for (const platform::Transform* t = &hit.transform(); t; t = t->parent()) {
        const platform::GameObject& go = t->gameObject();
        if (go.getComponent<CollisionItemCar>()) return "parked car";
        if (go.getComponent<CollisionItem>()) {
            // Obstacles are named by kind and number ("Cone 3").
            std::string name = go.name();
            while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == ' ')) name.pop_back();
            // Taking each character as unsigned char keeps bytes above 127 a valid argument for
            // std::tolower.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // A name made only of digits and spaces has been stripped to nothing by now and needs
            // the fallback.
            return name.empty() ? "obstacle" : name;
        }
    }
    return "obstacle";
}

void HitListener::onCollisionEnter(const platform::Collision& collision)
{
    if (!collision.gameObject) return;
    mLast.point = collision.point;
    mLast.what = obstacleName(*collision.gameObject);
    // Any step from zero up marks a real contact; counted() reads the initial -1 as no contact
    // yet.
    mLast.step = static_cast<int>(time().frameCount());
}

void HitFeedback::attach()
{
    if (!mVehicle) {
        if (platform::GameObject* v = scene().findWithTag("Player")) {
            mVehicle = v;
            // Runs on every update() but adds the listener only while mVehicle is empty, so one
            // vehicle does not collect several listeners.
            mListener = &v->addComponent<HitListener>();
        }
    }
}

void HitFeedback::start()
{
    // In the step the run ends, so the panel's line is written before the panel is drawn.
    const platform::Ref<HitFeedback> self(*this);
    if (report) report->onEnded.add([self](const LevelResult& r) {
        if (self) self->explainEnd(r);
    });
}

// Takes the new total, so a rise of two or more between checks gives one toast and one marker. The
// name and toast text are stored before the showHits test because explainEnd() needs mLastHit even
// when the markers are turned off.
void HitFeedback::counted(int count)
{
    const std::string what = mListener && mListener->last().step >= 0 ? mListener->last().what : "obstacle";
    mLastHit = what;
    mLastToast = platform::format("%d of %d - %s", count, ParkingManager::kFailingCollision, what.c_str());
    if (!showHits) return;
    if (toast) {
        toast->text = mLastToast;
        toast->gameObject().setActive(true);
    }
    // Age 0 starts a timer and -1 means idle, so a hit during a running toast gives it its full
    // time again.
    mToastAge = 0.0f;
    mPulseAge = 0.0f;
    if (knock && knockClip) knock->playOneShot(knockClip);
    if (markerMesh && mListener) {
        platform::GameObject& go = scene().createObject("Hit Marker");
        go.transform().setPosition(mListener->last().point);
        auto& r = go.addComponent<platform::MeshRenderer>();
        r.mesh = markerMesh;
        r.castShadows = false;
        // Each marker gets a material of its own because animate() fades them separately by age.
        auto material = platform::makeMaterial("Hit Marker", markerColour);
        material->transparent = true;
        material->unlit = true;
        r.material = material;
        mMarkers.push_back({go, material, 0.0f});
    }
}

void HitFeedback::animate()
{
    const float dt = time().deltaTime();
    if (mToastAge >= 0.0f) {
        mToastAge += dt;
        if (mToastAge >= kToastSeconds && toast) {
            toast->gameObject().setActive(false);
            mToastAge = -1.0f;
        }
    }
    if (mPulseAge >= 0.0f && counter) {
        mPulseAge += dt;
        const float t = std::min(1.0f, mPulseAge / kPulseSeconds);
        // Half a sine wave: the scale goes from 1 to 1.6 at t = 0.5 and back to 1, so the counter
        // ends at its normal size.
        const float s = 1.0f + 0.6f * std::sin(t * 3.14159265f);
        counter->setLocalScale(Vec3(s, s, 1.0f));
        if (t >= 1.0f) mPulseAge = -1.0f;
    }
    for (Marker& m : mMarkers) {
        m.age += dt;
        if (!m.object) continue;
        const float t = std::min(1.0f, m.age / kMarkerSeconds);
        const float s = 0.6f + 1.4f * t;
        m.object->transform().setLocalScale(Vec3(s));
        // With the default alpha of 0.8, a marker half a second old is drawn at scale 1.3 and
        // alpha 0.4.
        m.material->color.a = markerColour.a * (1.0f - t);
        if (t >= 1.0f) scene().destroy(*m.object);
    }
    // Erasing waits until the loop is over, since removing elements inside it would invalidate its
    // iterators.
    std::erase_if(mMarkers, [](const Marker& m) { return m.age >= kMarkerSeconds; });
}

void HitFeedback::explainEnd(const LevelResult& result)
{
    // The flag lets only the first finished result through; later calls must not count hits or
    // write the lines again.
    if (mExplained || result.running()) return;
    mExplained = true;
    // A hit counted in the step the run ended has not reached update() yet.
    if (result.collisions > mSeen) {
        // Raising mSeen stops update() from announcing the same hit twice. This has to happen
        // before the switch, which puts mLastHit into the failure text.
        mSeen = result.collisions;
        counted(mSeen);
    }
    mOffCentre = result.endPose.distance;
    mOffStraight = result.endPose.headingError;
    switch (result.outcome) {
    case LevelOutcome::Completed:
        // The distance is in metres, so 0.237 is shown as 24 cm. A pose that was not measured
        // leaves the line untouched.
        if (standing && result.endPose.measured)
            standing->text = platform::format("Stood %d cm off centre, %.1f deg off straight",
                                              static_cast<int>(std::lround(mOffCentre * 100.0f)), static_cast<double>(mOffStraight));
        break;
    case LevelOutcome::LeftCourse:
        mFailure = "Left the yard";
        if (terrainReason) terrainReason->text = mFailure;
        break;
    case LevelOutcome::FailedCollisions:
    case LevelOutcome::FailedClock:
        mFailure = result.outcome == LevelOutcome::FailedCollisions ? "Fourth collision: " + mLastHit : "Time's up";
        if (failReason) failReason->text = mFailure;
        break;
    case LevelOutcome::Running: break;
    }
}

void HitFeedback::update()
{
    attach();
    if (report && report->result().collisions > mSeen) {
        mSeen = report->result().collisions;
        counted(mSeen);
    }
    // Comes after counted() so that a new marker gets its size and alpha in the frame it is
    // created.
    animate();
    if (report) explainEnd(report->result());
}

} // namespace game::aids
