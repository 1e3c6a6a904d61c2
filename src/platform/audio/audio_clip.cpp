/*
 * Holds a clip's samples, either given up front or made by a function on first use. Concurrent
 * first calls to samples() run the maker once, and the rest wait for its result.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cassert>

namespace platform {

// mFrames is declared before mSamples, so the size is read before the vector is moved from.
AudioClip::AudioClip(std::string clipName, int rate, std::vector<std::int16_t> samples)
    : name(std::move(clipName)), sampleRate(rate), mFrames(samples.size()), mSamples(std::move(samples)), mReady(true)
{
}

AudioClip::AudioClip(std::string clipName, int rate, std::size_t frames, Maker make)
    : name(std::move(clipName)), sampleRate(rate), mFrames(frames), mMake(std::move(make)), mReady(!mMake)
{
}

const std::vector<std::int16_t>& AudioClip::samples() const
{
    // The acquire load pairs with the release store below: a thread that sees true also sees the
    // finished samples and skips call_once.
    if (!mReady.load(std::memory_order_acquire)) {
        std::call_once(mMade, [this] {
            mSamples = mMake();
            assert(mSamples.size() == mFrames && "a clip's maker must keep the length it promised");
            // Frees whatever the maker captured, as it will not run again.
            mMake = nullptr;
            mReady.store(true, std::memory_order_release);
        });
    }
    return mSamples;
}

ClipPtr makeSilentClip(std::string name, float seconds, int sampleRate)
{
    // 0.5 s at 22050 Hz gives 11025 frames; a negative length gives an empty clip.
    const auto frames = static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate));
    return std::make_shared<AudioClip>(std::move(name), sampleRate, std::vector<std::int16_t>(frames, 0));
}

} // namespace platform
