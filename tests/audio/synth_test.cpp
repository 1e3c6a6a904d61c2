/*
 * Checks the generated sound clips by their samples: loudness, length, clean loop ends, and equal
 * results from repeated synthesis. peak and largestStep measure a clip as plain integers, and the
 * tests set limits on what they return. Samples are made when samples() is first called, so the
 * test of promised lengths has to read frameCount() and length() before that call.
 */
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"

namespace {

int peak(const platform::AudioClip& c)
{
    int p = 0;
    // Widened to int first, so the lowest 16-bit value, -32768, gives 32768 and breaks the limit
    // of the loudness test.
    for (auto s : c.samples()) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

/// Largest jump between neighbouring samples, the wrap from the last to the first included
/// when `looped`.
int largestStep(const platform::AudioClip& c, bool looped)
{
    const auto& s = c.samples();
    int m = 0;
    for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    // front() and back() need at least one sample, so an empty clip must not be passed in.
    const int wrap = std::abs(s.front() - s.back());
    return looped ? std::max(m, wrap) : m;
}

TEST(Synth, EveryClipIsAudibleAndNotClipped)
{
    const platform::SoundBank bank;
    for (const auto& clip : {bank.engineLoop, bank.horn, bank.airBrake, bank.melodyHorn, bank.tripleToot, bank.reverseBeep,
                             bank.carAlarm, bank.crash, bank.success, bank.lost}) {
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sampleRate, platform::synth::kSampleRate) << clip->name;
        EXPECT_GT(clip->length(), 0.3f) << clip->name;
        EXPECT_LT(clip->length(), 3.0f) << clip->name;
        EXPECT_GT(peak(*clip), 12000) << clip->name;
        EXPECT_LT(peak(*clip), 32767) << clip->name;
        EXPECT_EQ(bank.byName(clip->name), clip);
    }
    EXPECT_EQ(bank.byName("NoSuchClip"), nullptr);
}

TEST(Synth, LoopsWrapWithoutAClick)
{
    const platform::SoundBank bank;
    for (const auto& clip : {bank.engineLoop, bank.reverseBeep, bank.carAlarm}) {
        // The wrap may be no bigger a jump than the clip makes anywhere inside itself.
        const int inside = largestStep(*clip, false);
        // With `true`, largestStep returns the larger of the inside jump and the wrap. With 900
        // inside and a wrap of 1200 it returns 1200 and fails; with a wrap of 700 it returns 900
        // and passes.
        EXPECT_LE(largestStep(*clip, true), inside) << clip->name;
    }
    EXPECT_NEAR(bank.engineLoop->length(), 1.0f, 1e-4f);
}

TEST(Synth, ALengthKnownBeforeTheSamplesIsTheirLength)
{
    const platform::SoundBank bank;
    for (const auto& clip : bank.all()) {
        ASSERT_FALSE(clip->hasSamples()) << clip->name << ": made before anything asked";
        const std::size_t promised = clip->frameCount();
        const float length = clip->length();
        EXPECT_EQ(clip->samples().size(), promised) << clip->name;
        EXPECT_EQ(clip->frameCount(), promised) << clip->name;
        EXPECT_FLOAT_EQ(clip->length(), length) << clip->name;
    }
}

TEST(Synth, ClipsAreTheSameOnEveryRun)
{
    EXPECT_EQ(platform::synth::crash()->samples(), platform::synth::crash()->samples());
    EXPECT_EQ(platform::synth::airBrake()->samples(), platform::synth::airBrake()->samples());
}

} // namespace
