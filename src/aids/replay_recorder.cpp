/*
 * Waits for an object tagged Player, lists what will be tracked once, then appends one sample per
 * physics step until the run ends. The vehicle and wheels get a pose every sample, while props get
 * a new key only after moving. The object lists and the recording's tracks share their order,
 * which is how a player matches them up later.
 */
#include "aids/replay_recorder.h"

#include <cmath>

#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer.h"

namespace game::aids {

using platform::Ref;
using platform::Transform;

namespace {

PackedPose worldPose(const Transform& t) { return PackedPose::pack(t.position(), t.rotation()); }
PackedPose localPose(const Transform& t) { return PackedPose::pack(t.localPosition(), t.localRotation()); }

// Compares with the last stored key, not the previous step, so slow drift adds up: a prop creeping
// 1 mm a step still gets a key once it is more than 2 mm away.
bool moved(const PackedPose& a, const PackedPose& b)
{
    const float d = glm::length(a.position() - b.position());
    // A quaternion and its negative are the same rotation, hence the absolute value. The 0.99999
    // limit is a turn of about half a degree.
    const float turn = std::fabs(glm::dot(a.rotation(), b.rotation()));
    return d > ReplayRecorder::kPropMove || turn < 0.99999f;
}

} // namespace

void ReplayRecorder::begin(platform::GameObject& vehicle)
{
    mStarted = true;
    mVehicle = vehicle;
    if (const auto* car = vehicle.getComponent<CarController>())
        for (const auto& w : car->Wheel_Transforms)
            if (w) mWheels.emplace_back(w->transform());
    if (platform::GameObject* t = scene().findWithTag("Trailer")) {
        mTrailer = t;
        if (const auto* trailer = t->getComponent<Trailer>())
            for (const auto& w : trailer->Wheel_Transforms)
                if (w) mTrailerWheels.emplace_back(*w);
    }
    // These counts are the stride of the wheel tracks, so the wheel lists must not change after
    // this.
    mRecording.wheelCount = static_cast<int>(mWheels.size());
    mRecording.trailerWheelCount = static_cast<int>(mTrailerWheels.size());
    // Loose props: every body that the physics moves, other than the vehicle and its trailer.
    for (platform::Rigidbody* rb : scene().findObjectsOfType<platform::Rigidbody>()) {
        platform::GameObject& go = rb->gameObject();
        if (&go == mVehicle.get() || &go == mTrailer.get() || rb->isKinematic()) continue;
        mProps.emplace_back(go);
        // The key at frame 0 gives propAt an answer for any frame and lets sample call back()
        // without an empty check.
        mRecording.props.push_back({{0u, worldPose(go.transform())}});
    }
}

void ReplayRecorder::sample()
{
    // Read before the vehicle's pose is added, so it is the index of the sample being taken.
    const auto frame = static_cast<std::uint32_t>(mRecording.frames());
    mRecording.vehicle.push_back(worldPose(mVehicle->transform()));
    // A wheel that has gone still fills its slot; skipping it would shift all later wheels in the
    // track.
    for (const auto& w : mWheels) mRecording.wheels.push_back(w ? localPose(*w) : PackedPose{});
    if (mTrailer) {
        mRecording.trailer.push_back(worldPose(mTrailer->transform()));
        for (const auto& w : mTrailerWheels) mRecording.trailerWheels.push_back(w ? localPose(*w) : PackedPose{});
    }
    for (std::size_t i = 0; i < mProps.size(); ++i) {
        if (!mProps[i]) continue;
        const PackedPose now = worldPose(mProps[i]->transform());
        if (moved(mRecording.props[i].back().pose, now)) mRecording.props[i].push_back({frame, now});
    }
}

void ReplayRecorder::fixedUpdate()
{
    if (mEnded) return;
    if (!mStarted) {
        platform::GameObject* v = scene().findWithTag("Player");
        if (!v) return;
        begin(*v);
    }
    // Tested before sampling, so the step that finds the run over adds no pose. A vehicle that
    // disappears ends the recording too.
    if (!game::levelRunning(report) || !mVehicle) {
        mEnded = true;
        mRecording.completed = report && report->result().completed();
        if (mRecording.completed && onCompleted) onCompleted(mRecording);
        return;
    }
    // At 50 samples a second the cap is about 30,000 frames. Past it sampling stops, but the end
    // of the run is still watched for and reported.
    if (mRecording.seconds() < kMaxSeconds) sample();
}

} // namespace game::aids
