#include <gtest/gtest.h>

#include <cstdlib>

#include "support/scene_lookup.h"
#include "render/offscreen_engine.h"
#include "autopilot/autoplay.h"
#include "game/first_run.h"
#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "scenes/registry.h"

namespace {

/// Mean colour change between two pictures inside a screen-fraction rectangle (origin bottom-left).
double changeInside(const render_test::OffscreenEngine::Picture& a, const render_test::OffscreenEngine::Picture& b,
                    float x0, float y0, float x1, float y1)
{
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>((1 - y1) * a.height); y < static_cast<int>((1 - y0) * a.height); ++y)
        for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x, ++n)
            for (int c = 0; c < 3; ++c) sum += std::abs(a.at(x, y)[c] - b.at(x, y)[c]);
    return n ? sum / n : 0.0;
}

// Reverse engaged in the first car level: the rear-view inset appears top centre with its
// picture (and the guide lines in it); out of reverse it is gone again.
TEST(AidsFrame, RearViewInsetAppearsInReverse)
{
    render_test::OffscreenEngine e;
    OPEN_OR_SKIP(e, 640, 360);
    scenes::registerScenes(e.engine());
    e->scenes().loadScene("CarLevel");
    e.step(200); // past the opening sweep: pressing R would skip it and move the whole view
    const auto forward = e.picture("aids_forward");
    e.pressKey(platform::Key::R);
    e.step(3);
    const auto reverse = e.picture("aids_reverse");
    EXPECT_GT(changeInside(forward, reverse, 0.38f, 0.60f, 0.62f, 0.80f), 20.0) << "the inset shows a picture of its own";
    EXPECT_LT(changeInside(forward, reverse, 0.0f, 0.0f, 0.3f, 0.3f), 5.0) << "the rest of the screen stays put";
}


// Backing a truck and trailer at night: the rear view, looking back from the trailer's tail,
// shows its guide lines (they lay on the ground some 18 m behind the truck, and a truck pitched
// by a fraction of a degree sank them under the asphalt).
TEST(AidsFrame, TheRearViewOfATrailerAtNightShowsItsLines)
{
    render_test::OffscreenEngine e;
    OPEN_OR_SKIP(e, 640, 360);
    scenes::registerScenes(e.engine());
    game::writeFirstRunDefaults(e->store());
    constexpr int kTrailerLevel = 10;
    e->store().setInt(std::string(game::keys::kNightMode), game::kYes);
    e->store().setInt(*game::keys::chosenLevel(game::VehicleType::Truck), kTrailerLevel);
    e->store().setInt(*game::keys::levelsUnlocked(game::VehicleType::Truck), kTrailerLevel + 1);
    e->scenes().loadScene("MainLevel");
    e.step(200);
    e.pressKey(platform::Key::R);
    e.step(3);
    const auto picture = e.picture("aids_trailer_reverse_night");
    // The inset, inside its frame (screen fractions, from the top-left here).
    const int x0 = static_cast<int>(0.37f * picture.width), x1 = static_cast<int>(0.63f * picture.width);
    const int y0 = static_cast<int>((1 - 0.82f) * picture.height), y1 = static_cast<int>((1 - 0.58f) * picture.height);
    int n = 0, lines = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            // Red or amber, far more red than blue: a guide line (the night has no such colour).
            const std::uint8_t* p = picture.at(x, y);
            if (p[0] > 110 && p[0] > 3 * p[2] + 20) ++lines;
        }
    EXPECT_GT(lines, n / 200) << "the guide lines show";
}

// The autopilot completes the first car level; REPLAY on the panel gives the picture back to
// the course with the replay bar along the bottom.
TEST(AidsFrame, ReplayBarReplacesTheLevelCompletePanel)
{
    render_test::OffscreenEngine e;
    scenes::registerScenes(e.engine());
    const auto session = autopilot::startAutoplay(e.engine(), {}, true);
    ASSERT_TRUE(session.error.empty()) << session.error;
    ASSERT_TRUE(autopilot::finishAutoplay(e.engine(), session).completed);
    OPEN_OR_SKIP(e, 640, 360);
    e.step(3);
    const auto panel = e.picture("aids_finish_panel");
    e.click(testing_support::objectNamed(e.scene(), "FinishMenu").transform().find("Replay")->gameObject());
    e.step(30);
    const auto replay = e.picture("aids_replay");
    EXPECT_GT(changeInside(panel, replay, 0.3f, 0.3f, 0.7f, 0.7f), 20.0) << "the panel is gone from the middle";
}



// The two panels of the map screen for what the game adds: on screen with their contents.
TEST(AidsFrame, AssistPanelsOnTheMapScreen)
{
    render_test::OffscreenEngine e;
    OPEN_OR_SKIP(e, 640, 360);
    scenes::registerScenes(e.engine());
    e->scenes().loadScene("MapChoose");
    e.step(5);
    const auto menu = e.picture();
    e.click(testing_support::objectNamed(e.scene(), "SettingsButton"));
    e.click(testing_support::objectNamed(e.scene(), "AidsButton"));
    const auto aids = e.picture("aids_panel");
    e.click(testing_support::objectNamed(e.scene(), "AidsPanelClose"));
    e.click(testing_support::objectNamed(e.scene(), "SettingsClose"));
    e.click(testing_support::objectNamed(e.scene(), "ControlsButton"));
    e.click(testing_support::objectNamed(e.scene(), "FitControlsButton"));
    const auto fit = e.picture("fit_panel");
    EXPECT_GT(changeInside(menu, aids, 0.3f, 0.3f, 0.7f, 0.7f), 10.0);
    EXPECT_GT(changeInside(menu, fit, 0.3f, 0.3f, 0.7f, 0.7f), 10.0);
}

} // namespace
