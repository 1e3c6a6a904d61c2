/*
 * Runs audio sources against a real OpenAL backend and checks through its voice queries what the
 * device was told. The fixture installs the backend in the engine, and source() adds a speaker and
 * notes the voice it received, so a test can follow that voice by number. Setters reach the device
 * at once, while a changed pitch field or time scale is sent on the next step. The last test has
 * no backend and checks that playing is then tracked by game time.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/openal_backend.h"
#include "platform/audio/sound_bank.h"
#include "support/test_engine.h"

namespace {

using State = platform::OpenAlBackend::VoiceState;

/// An engine playing on OpenAL's null device: real sources, no sound card needed.
class OpenAlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before the backend opens its device. The final 0 keeps a value already in
        // the environment.
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto backend = platform::OpenAlBackend::create(e.log());
        ASSERT_TRUE(backend) << "OpenAL's null device must open";
        // Kept before ownership moves to the engine; from then on this pointer is only borrowed.
        al = backend.get();
        e->audio().setBackend(std::move(backend));
    }

    platform::AudioSource& source(const platform::ClipPtr& clip, bool loop)
    {
        auto& go = e.scene().createObject("Speaker");
        auto& s = go.addComponent<platform::AudioSource>();
        s.clip = clip;
        s.loop = loop;
        s.playOnAwake = false;
        // Read right after the component is added, as a later source would become the newest. A
        // test that needs the first of two voices copies lastVoice before making the second.
        lastVoice = al->newestVoice();
        e.step();
        return s;
    }

    testing_support::TestEngine e;
    platform::OpenAlBackend* al = nullptr;
    std::uint32_t lastVoice = 0;
};

TEST_F(OpenAlTest, PlayStopAndPitchReachTheDevice)
{
    auto& engineSound = source(e->audio().sounds().engineLoop, true);
    const auto v = lastVoice;
    EXPECT_EQ(al->state(v), State::Initial);
    engineSound.play();
    EXPECT_EQ(al->state(v), State::Playing);
    EXPECT_TRUE(al->looping(v));
    engineSound.pitch = 3.5f; // revs up: the per-frame push sends it
    e.step();
    EXPECT_FLOAT_EQ(al->pitch(v), 3.5f);
    engineSound.setVolume(0.3f);
    EXPECT_FLOAT_EQ(al->volume(v), 0.3f);
    engineSound.setPitch(0.0f); // OpenAL refuses 0: kept just above it
    EXPECT_GT(al->pitch(v), 0.0f);
    engineSound.stop();
    EXPECT_EQ(al->state(v), State::Stopped);
    EXPECT_FALSE(engineSound.isPlaying());
}

TEST_F(OpenAlTest, PausingTheGamePausesWhatPlaysAndResumesIt)
{
    auto& alarm = source(e->audio().sounds().carAlarm, true);
    const auto v = lastVoice;
    alarm.play();
    e->time().setTimeScale(0.0f);
    e.step();
    EXPECT_EQ(al->state(v), State::Paused);
    EXPECT_TRUE(alarm.isPlaying()) << "still playing as far as the game knows";
    e->time().setTimeScale(1.0f);
    e.step();
    EXPECT_EQ(al->state(v), State::Playing);
}

TEST_F(OpenAlTest, ClipsShareOneBufferAndDestroyedSourcesFreeTheirVoice)
{
    const auto horn = e->audio().sounds().horn;
    auto& a = source(horn, false);
    const auto va = lastVoice;
    auto& b = source(horn, false);
    a.play();
    b.play();
    EXPECT_EQ(al->bufferCount(), 1u);
    b.playOneShot(e->audio().sounds().airBrake);
    EXPECT_EQ(al->bufferCount(), 2u);
    // The step lets the destruction take effect; the voice is expected to be gone after it.
    e.scene().destroy(a.gameObject());
    e.step();
    EXPECT_EQ(al->state(va), State::Unknown);
}

TEST_F(OpenAlTest, ADeviceGetsEveryClipMadeWhenTheBankIsFirstAskedFor)
{
    // Made while the scene loads, never at the first horn of a level.
    for (const auto& clip : e->audio().sounds().all()) EXPECT_TRUE(clip->hasSamples()) << clip->name;
}

TEST(OpenAlMissing, NoBackendStillTracksPlayingOverGameTimeWithoutMakingASample)
{
    testing_support::TestEngine e;
    auto& s = e.scene().createObject("Speaker").addComponent<platform::AudioSource>();
    s.clip = e->audio().sounds().success;
    s.playOnAwake = false;
    e.step();
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // The two waits bracket the end of the clip: 1.4 s is just inside, and 0.2 s more makes 1.6 s,
    // just past it.
    e.seconds(1.4);
    EXPECT_TRUE(s.isPlaying()) << "the success clip is 1.5 s long";
    e.seconds(0.2);
    EXPECT_FALSE(s.isPlaying());
    for (const auto& clip : e->audio().sounds().all()) EXPECT_FALSE(clip->hasSamples()) << clip->name;
}

} // namespace
