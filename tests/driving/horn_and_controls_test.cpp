/*
 * Checks the horn component and the control mode choice on bare objects in a test engine, without
 * a level. The horn's buttons share one audio source, so the tests follow which clip it holds and
 * how often it started.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "support/test_engine.h"
#include "vehicle/controll_selection.h"
#include "vehicle/vehicle_horn.h"

namespace {

TEST(VehicleHornTest, EachButtonPutsItsClipOnTheOneSourceAndRestartsIt)
{
    testing_support::TestEngine t;
    auto& go = t.scene().createObject("Horn");
    auto& source = go.addComponent<platform::AudioSource>();
    // Keeps the source from starting by itself, so the play count at the end comes from the four
    // button calls alone.
    source.playOnAwake = false;
    auto& horn = go.addComponent<game::VehicleHorn>();
    horn.hornSource = source;
    horn.horn = platform::makeSilentClip("horn", 2.0f);
    horn.airBrake = platform::makeSilentClip("air brake", 1.0f);
    horn.kangnatera = platform::makeSilentClip("kangnatera", 1.0f);
    horn.pepepe = platform::makeSilentClip("pepepe", 1.0f);

    horn.HornOn();
    EXPECT_EQ(source.clip, horn.horn);
    EXPECT_TRUE(source.isPlaying());
    // Moves playback off zero, so the zero read after HornOff proves a restart.
    t.seconds(0.5);
    horn.HornOff();
    EXPECT_EQ(source.clip, horn.airBrake);
    EXPECT_FLOAT_EQ(source.playbackTime(), 0.0f);
    horn.kangnaterani();
    EXPECT_EQ(source.clip, horn.kangnatera);
    horn.pepepeh();
    EXPECT_EQ(source.clip, horn.pepepe);
    EXPECT_EQ(source.playCount(), 4);
}

// Here hornSource is left unassigned, and using it raises MissingReference.
TEST(VehicleHornTest, WithoutSourceTheButtonEndsWithAnEngineError)
{
    testing_support::TestEngine t;
    auto& horn = t.scene().createObject("Horn").addComponent<game::VehicleHorn>();
    EXPECT_THROW(horn.HornOn(), platform::MissingReference);
}

TEST(ControllSelectionTest, StoresTheModeAndClosesThePanel)
{
    testing_support::TestEngine t;
    auto& panel = t.scene().createObject("Panel");
    auto& choice = t.scene().createObject("Choice").addComponent<game::ControllSelection>();
    choice.SelectControl(2);
    EXPECT_EQ(t.store().getInt("Controll"), 2);
    choice.SetFalse(panel);
    EXPECT_FALSE(panel.activeSelf());
}

} // namespace
