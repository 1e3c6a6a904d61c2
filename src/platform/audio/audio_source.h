#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"

namespace platform {

/// Plays one clip at a time. isPlaying() holds for the clip's length (at the pitch) of game
/// time after play(), and for ever when looping, until stop().
class AudioSource final : public Component {
public:
    ClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    ~AudioSource() override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void play();
    void stop();
    void playOneShot(const ClipPtr& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    /// Seconds into the clip.
    float playbackTime() const;
    int playCount() const { return mPlayCount; }

    void setVolume(float v);
    void setPitch(float p);

    // AudioSystem internals: sends changed volume and pitch to the device.
    void pushParameters();

private:
    std::uint32_t mVoice = 0;
    bool mPlaying = false;
    double mStartedAt = 0.0;
    float mPlayedPitch = 1.0f;
    int mPlayCount = 0;
    bool mRegistered = false;
    float mSentVolume = -1.0f;
    float mSentPitch = -1.0f;
};

} // namespace platform
