#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_system.h"

namespace platform {

class Log;

/// Voices on OpenAL Soft sources; clips become buffers, shared by every voice that plays them.
class OpenAlBackend final : public AudioBackend {
public:
    /// Opens the default device; null (with one log line) when there is none, so the game
    /// plays silent.
    static std::unique_ptr<OpenAlBackend> create(Log& log);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    std::uint32_t createVoice() override;
    void destroyVoice(std::uint32_t voice) override;
    void play(std::uint32_t voice, const ClipPtr& clip, bool loop) override;
    void stop(std::uint32_t voice) override;
    void setVolume(std::uint32_t voice, float volume) override;
    void setPitch(std::uint32_t voice, float pitch) override;
    void setPaused(bool paused) override;
    void setMasterVolume(float volume) override;

    // What the device is doing, for tests and diagnostics.
    enum class VoiceState { Unknown, Initial, Playing, Paused, Stopped };
    VoiceState state(std::uint32_t voice) const;
    float pitch(std::uint32_t voice) const;
    float volume(std::uint32_t voice) const;
    bool looping(std::uint32_t voice) const;
    std::size_t bufferCount() const;
    /// The voice made last (0 before any).
    std::uint32_t newestVoice() const;
    const char* deviceName() const;

private:
    struct Impl;
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

} // namespace platform
