#pragma once

#include <array>
#include <vector>

#include "aids/replay_recorder.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"

namespace game {
class CameraManager;
}

namespace game::aids {

/// Plays the attempt back from its recording once the level has ended: play and pause, scrub,
/// half, normal and double speed, and any of the level's five cameras or a free orbit camera.
/// Everything shown is a recorded pose; nothing is simulated again, and nothing it moves can
/// touch anything (the vehicle's colliders are off while it plays).
class ReplayPlayer final : public platform::Component {
public:
    static constexpr std::array<float, 3> kSpeeds{0.5f, 1.0f, 2.0f};
    /// The free camera's orbit radius around the vehicle (m) and drag sensitivity (degrees per pixel).
    static constexpr float kOrbitDistance = 12.0f;
    static constexpr float kDragDegreesPerPixel = 0.3f;

    platform::Ref<ReplayRecorder> recorder;
    platform::Ref<CameraManager> cameras;
    platform::Ref<platform::Camera> freeCamera;
    /// The replay's bar and its widgets.
    platform::Ref<platform::GameObject> bar;
    platform::Ref<platform::Text> playLabel, speedLabel, cameraLabel, timeLabel;
    platform::Ref<platform::Slider> scrub;
    /// Level HUD that a replay hides, shown again by Back.
    std::vector<platform::Ref<platform::GameObject>> hiddenWhilePlaying;

    /// Starts playing from the beginning over the end panel `from` (hidden until Back).
    void Begin(platform::GameObject& from);
    void TogglePlay();
    void CycleSpeed();
    /// The level's cameras in turn, then the free orbit camera, then round again.
    void NextCamera();
    void Back();
    /// Moves the free camera round the vehicle by a drag of `pixels`.
    void Orbit(platform::Vec2 pixels);
    void seek(float seconds);

    void update() override;
    void lateUpdate() override;

    bool playing() const { return mActive && mPlaying; }
    bool active() const { return mActive; }
    float playhead() const { return mPlayhead; }
    float speed() const { return kSpeeds[mSpeed]; }
    bool onFreeCamera() const { return mFreeCamera; }

private:
    void freeze();
    void pose(std::size_t frame);
    void poseWheels(std::size_t frame);
    void refreshLabels();
    std::size_t frameAt(float seconds) const;

    platform::Ref<platform::GameObject> mFrom;
    bool mActive = false;
    bool mPlaying = false;
    bool mFrozen = false;
    bool mFreeCamera = false;
    bool mScrubbing = false;
    std::size_t mSpeed = 1;
    float mPlayhead = 0.0f;
    float mYaw = 0.0f, mPitch = 25.0f;
};

} // namespace game::aids
