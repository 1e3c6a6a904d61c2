#pragma once

#include <functional>
#include <vector>

#include "aids/recording.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "progress/level_result.h"

namespace game::aids {

/// Records the attempt at the physics rate, from the first step the vehicle is there until the
/// level's result says the run ended (or ten minutes pass: memory stays bounded). Then it stops
/// and, when the level was completed, offers the run to `onCompleted` (the ghost keeper).
class ReplayRecorder final : public platform::Component {
public:
    static constexpr float kMaxSeconds = 600.0f;
    /// A prop counts as moved when it left its last key by this much (m) or turned (quaternion dot).
    static constexpr float kPropMove = 0.002f;

    /// The level's result: recording stops when the run ends.
    platform::Ref<game::LevelReport> report;
    /// Called once with the finished recording of a completed level.
    std::function<void(const Recording&)> onCompleted;

    void fixedUpdate() override;

    const Recording& recording() const { return mRecording; }
    bool ended() const { return mEnded; }
    bool started() const { return mStarted; }

    // What the recording poses, in the order of its tracks.
    platform::Ref<platform::GameObject> vehicle() const { return mVehicle; }
    platform::Ref<platform::GameObject> trailer() const { return mTrailer; }
    const std::vector<platform::Ref<platform::Transform>>& wheels() const { return mWheels; }
    const std::vector<platform::Ref<platform::Transform>>& trailerWheels() const { return mTrailerWheels; }
    const std::vector<platform::Ref<platform::GameObject>>& props() const { return mProps; }

private:
    void begin(platform::GameObject& vehicle);
    void sample();

    Recording mRecording;
    platform::Ref<platform::GameObject> mVehicle, mTrailer;
    std::vector<platform::Ref<platform::Transform>> mWheels, mTrailerWheels;
    std::vector<platform::Ref<platform::GameObject>> mProps;
    bool mStarted = false;
    bool mEnded = false;
};

} // namespace game::aids
