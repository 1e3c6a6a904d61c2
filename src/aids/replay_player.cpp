/*
 * Drives the vehicle, trailer, wheels and props from a ReplayRecorder's samples, with one playhead
 * in seconds as the shared state. Begin must come first: it refuses an empty recording, freezes
 * the physics and sets mActive, which TogglePlay, seek, Back and both update steps test before
 * they touch the recorder. The update step advances the playhead, frameAt turns it into a sample
 * index and pose applies that sample; lateUpdate then repeats the wheels and places the free
 * camera. Back leaves the last frame posed and reopens the panel that Begin hid.
 */
#include "aids/replay_player.h"

#include <algorithm>
#include <cmath>

#include "cameras/camera_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/strings.h"
#include "platform/time.h"
#include "vehicle/car_controller.h"

namespace game::aids {

using platform::Vec3;

namespace {

/// Stops the physics moving `go` and everything on it touching anything, and its own drive: the
/// recording poses it from now on.
void stillAndGhostly(platform::GameObject& go)
{
    if (auto* rb = go.getComponent<platform::Rigidbody>()) rb->setIsKinematic(true);
    if (auto* drive = go.getComponent<CarController>()) drive->setEnabled(false);
    for (auto* c : go.getComponentsInChildren<platform::Collider>(true)) c->setEnabled(false);
    for (auto* w : go.getComponentsInChildren<platform::WheelCollider>(true)) w->setEnabled(false);
}

// Minutes and seconds with the fraction dropped: 125.9 becomes 2:05.
std::string clock(float seconds)
{
    const int s = static_cast<int>(seconds);
    return platform::format("%d:%02d", s / 60, s % 60);
}

} // namespace

std::size_t ReplayPlayer::frameAt(float seconds) const
{
    const std::size_t frames = recorder ? recorder->recording().frames() : 0;
    if (frames == 0) return 0;
    // Negative times are raised to zero first, because converting a negative float to an unsigned
    // type is undefined. The fraction is dropped, so 1.99 s shows sample 99.
    const auto f = static_cast<std::size_t>(std::max(0.0f, seconds) * Recording::kRate);
    // A playhead at the very end lands one past the last sample: 500 frames last 10 s, and 10 s
    // gives 500, held to 499.
    return std::min(f, frames - 1);
}

// Runs its body once per player. Nothing here hands the objects back to the physics, so a second
// Begin finds them still frozen.
void ReplayPlayer::freeze()
{
    if (mFrozen) return;
    mFrozen = true;
    const ReplayRecorder& r = *recorder;
    if (r.vehicle()) stillAndGhostly(*r.vehicle());
    if (r.trailer()) stillAndGhostly(*r.trailer());
    for (const auto& prop : r.props())
        if (prop) stillAndGhostly(*prop);
}

void ReplayPlayer::pose(std::size_t frame)
{
    const ReplayRecorder& r = *recorder;
    const Recording& rec = r.recording();
    if (frame >= rec.frames()) return;
    if (r.vehicle()) r.vehicle()->transform().setPositionAndRotation(rec.vehicle[frame].position(), rec.vehicle[frame].rotation());
    // The trailer's track has its own length check because the recorder adds to it only while the
    // trailer exists, so it can be shorter than the vehicle's.
    if (r.trailer() && frame < rec.trailer.size())
        r.trailer()->transform().setPositionAndRotation(rec.trailer[frame].position(), rec.trailer[frame].rotation());
    for (std::size_t i = 0; i < r.props().size(); ++i)
        if (const auto* p = rec.propAt(i, frame); p && r.props()[i])
            r.props()[i]->transform().setPositionAndRotation(p->position(), p->rotation());
    poseWheels(frame);
}

void ReplayPlayer::poseWheels(std::size_t frame)
{
    const ReplayRecorder& r = *recorder;
    const Recording& rec = r.recording();
    auto put = [frame](const std::vector<platform::Ref<platform::Transform>>& wheels, const std::vector<PackedWheel>& track, int count) {
        for (std::size_t w = 0; w < wheels.size(); ++w) {
            // The track is one flat array, frame after frame: with 4 wheels, wheel 2 of frame 3 is
            // at 3 * 4 + 2 = 14. This holds only while the wheel list keeps the order and size it
            // had when recorded.
            const std::size_t i = frame * static_cast<std::size_t>(count) + w;
            if (!wheels[w] || i >= track.size()) continue;
            wheels[w]->setLocalPosition(track[i].position());
            wheels[w]->setLocalRotation(track[i].rotation());
        }
    };
    put(r.wheels(), rec.wheels, rec.wheelCount);
    put(r.trailerWheels(), rec.trailerWheels, rec.trailerWheelCount);
}

void ReplayPlayer::refreshLabels()
{
    if (playLabel) playLabel->text = mPlaying ? "PAUSE" : "PLAY";
    if (speedLabel) speedLabel->text = platform::format("x%g", static_cast<double>(speed()));
    if (cameraLabel) cameraLabel->text = mFreeCamera ? "FREE" : "CAM";
    const float total = recorder ? recorder->recording().seconds() : 0.0f;
    if (timeLabel) timeLabel->text = clock(mPlayhead) + " / " + clock(total);
    if (scrub && total > 0.0f) {
        mScrubbing = true; // our own move of the handle is not a scrub
        scrub->setValue(mPlayhead / total);
        mScrubbing = false;
    }
}

void ReplayPlayer::Begin(platform::GameObject& from)
{
    // Refusing an empty recording here is what lets Back subtract one from the frame count.
    if (!recorder || recorder->recording().frames() == 0) return;
    mFrom = from;
    from.setActive(false);
    if (bar) bar->setActive(true);
    for (const auto& go : hiddenWhilePlaying)
        if (go) go->setActive(false);
    freeze();
    mActive = true;
    mPlaying = true;
    mPlayhead = 0.0f;
    if (scrub) {
        // Begin can run again after Back, so the old listener goes first; otherwise one drag would
        // seek several times.
        scrub->onValueChanged.clear();
        platform::Ref<ReplayPlayer> self(this);
        scrub->onValueChanged.add([self](float v) {
            // The slider's 0 to 1 becomes seconds. Seeking refreshes the labels, which moves the
            // handle again, and mScrubbing stops that move from seeking in turn.
            if (self && !self->mScrubbing) self->seek(v * self->recorder->recording().seconds());
        });
    }
    pose(0);
    refreshLabels();
}

void ReplayPlayer::TogglePlay()
{
    if (!mActive) return;
    // Within one sample of the end there is nothing left to show, so play restarts: a 10 s
    // recording does so from 9.98 s on. The next update poses the first frame.
    if (!mPlaying && mPlayhead >= recorder->recording().seconds() - 1.0f / Recording::kRate) mPlayhead = 0.0f; // again from the top
    mPlaying = !mPlaying;
    refreshLabels();
}

void ReplayPlayer::CycleSpeed()
{
    mSpeed = (mSpeed + 1) % kSpeeds.size();
    refreshLabels();
}

// Steps through the level's cameras by CameraID and uses mFreeCamera for the extra stop after the
// last one. With five cameras, an ID of 4 leads to the free camera, and the next press returns to
// ID 0. Without a free camera, NextCam handles each step.
void ReplayPlayer::NextCamera()
{
    if (!cameras) return;
    auto& cams = cameras->Cams;
    // Switches both groups in one pass, since the free camera is not in Cams; a null `keep` turns
    // them all off.
    auto enableOnly = [&](platform::Camera* keep) {
        for (const auto& c : cams)
            if (c) c->setEnabled(c.get() == keep);
        if (freeCamera) freeCamera->setEnabled(freeCamera.get() == keep);
    };
    if (mFreeCamera) {
        mFreeCamera = false;
        cameras->CameraID = 0;
        enableOnly(cams.empty() ? nullptr : cams[0].get());
    } else if (cameras->CameraID + 1 >= static_cast<int>(cams.size()) && freeCamera) {
        mFreeCamera = true;
        enableOnly(freeCamera.get());
    } else {
        cameras->NextCam();
    }
    refreshLabels();
}

void ReplayPlayer::Back()
{
    if (!mActive) return;
    mActive = false;
    mPlaying = false;
    // Called directly because mActive is already false, so the update steps no longer pose
    // anything.
    pose(recorder->recording().frames() - 1); // leave everything as the attempt ended
    // From the free camera, one more step of the cycle goes back to the level's first camera.
    if (mFreeCamera) NextCamera();
    if (bar) bar->setActive(false);
    for (const auto& go : hiddenWhilePlaying)
        if (go) go->setActive(true);
    if (mFrom) mFrom->setActive(true);
}

void ReplayPlayer::seek(float seconds)
{
    if (!mActive) return;
    mPlayhead = std::clamp(seconds, 0.0f, recorder->recording().seconds());
    pose(frameAt(mPlayhead));
    refreshLabels();
}

void ReplayPlayer::Orbit(platform::Vec2 pixels)
{
    mYaw += pixels.x * kDragDegreesPerPixel;
    // The pitch limits keep the camera above its target and short of straight overhead, where the
    // view direction would line up with the up axis. A drag of 100 pixels turns it 30 degrees.
    mPitch = std::clamp(mPitch - pixels.y * kDragDegreesPerPixel, 5.0f, 85.0f);
}

void ReplayPlayer::update()
{
    if (!mActive) return;
    if (mPlaying) {
        mPlayhead += time().deltaTime() * speed();
        const float end = recorder->recording().seconds();
        // Stops exactly at the end so that the clock shows the full time; frameAt still gives the
        // last sample.
        if (mPlayhead >= end) {
            mPlayhead = end;
            mPlaying = false;
        }
    }
    pose(frameAt(mPlayhead));
    refreshLabels();
}

void ReplayPlayer::lateUpdate()
{
    if (!mActive) return;
    // The vehicle's own step turns its wheels after ours; the recorded ones win.
    poseWheels(frameAt(mPlayhead));
    if (mFreeCamera && freeCamera && recorder->vehicle()) {
        const Vec3 target = recorder->vehicle()->transform().position() + Vec3(0, 1.0f, 0);
        const float yaw = glm::radians(mYaw), pitch = glm::radians(mPitch);
        // A direction of length one in world axes, so the camera does not swing round when the
        // vehicle turns. Yaw 0 and pitch 25 give about (0, 0.42, 0.91), which puts it 5.1 m above
        // the target and 10.9 m along z.
        const Vec3 offset(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
        freeCamera->transform().setPosition(target + offset * kOrbitDistance);
        freeCamera->transform().lookAt(target);
    }
}

} // namespace game::aids
