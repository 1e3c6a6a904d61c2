#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

class AudioSource;
struct SoundBank;
class Time;

/// What a sound device offers. The null backend plays nothing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::uint32_t createVoice() = 0;
    virtual void destroyVoice(std::uint32_t voice) = 0;
    virtual void play(std::uint32_t voice, const ClipPtr& clip, bool loop) = 0;
    virtual void stop(std::uint32_t voice) = 0;
    virtual void setVolume(std::uint32_t voice, float volume) = 0;
    virtual void setPitch(std::uint32_t voice, float pitch) = 0;
    virtual void setPaused(bool paused) = 0;
    /// Listener volume (0..1), applied to every voice.
    virtual void setMasterVolume(float /*volume*/) {}
};

/// Audio sources of the game and the device they play on. Playing state is tracked over game
/// time here, so it is the same with or without a device.
class AudioSystem {
public:
    explicit AudioSystem(Time& time) : mTime(time) {}
    ~AudioSystem();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() { return mBackend.get(); }
    Time& time() { return mTime; }

    /// Global listener volume (0..1).
    float volume() const { return mVolume; }
    void setVolume(float v) { mVolume = v; }
    /// Silence without touching the volume (the game hidden behind another app), sent to the
    /// device at once.
    void setMuted(bool muted);
    bool muted() const { return mMuted; }

    /// The synthesised clips (engine loop, horns, alarm, …), one set per engine. With a device
    /// their samples are made on the first call; without one, never.
    const SoundBank& sounds();

    // AudioSource internals.
    void registerSource(AudioSource& s);
    void unregisterSource(AudioSource& s);
    const std::vector<AudioSource*>& sources() const { return mSources; }
    /// Called once per frame: pauses the device while game time stands still.
    void update();

private:
    void sendMasterVolume();

    Time& mTime;
    std::unique_ptr<AudioBackend> mBackend;
    std::vector<AudioSource*> mSources;
    float mVolume = 1.0f;
    bool mMuted = false;
    bool mPaused = false;
    float mSentVolume = -1.0f;
    std::shared_ptr<SoundBank> mSounds;
    bool mSoundsMade = false;
};

} // namespace platform
