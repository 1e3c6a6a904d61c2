#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

/// A sound: mono 16-bit PCM, synthesised in code or loaded. Its length is known at once; a
/// synthesised clip makes its samples only when something asks for them (a sound device), so a
/// game without one never pays for them.
class AudioClip {
public:
    using Maker = std::function<std::vector<std::int16_t>()>;

    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);
    /// `make` must return exactly `frames` samples; it runs once, on the first samples().
    AudioClip(std::string name, int sampleRate, std::size_t frames, Maker make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    int sampleRate = 22050;

    std::size_t frameCount() const { return mFrames; }
    float length() const { return sampleRate > 0 ? static_cast<float>(mFrames) / static_cast<float>(sampleRate) : 0.0f; }
    /// The PCM, made on the first call.
    const std::vector<std::int16_t>& samples() const;
    /// True once the samples exist.
    bool hasSamples() const { return mReady.load(std::memory_order_acquire); }

private:
    std::size_t mFrames;
    mutable std::vector<std::int16_t> mSamples;
    mutable Maker mMake;
    mutable std::once_flag mMade;
    mutable std::atomic<bool> mReady;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

/// A clip of `seconds` of silence, for tests and placeholders.
ClipPtr makeSilentClip(std::string name, float seconds, int sampleRate = 22050);

} // namespace platform
