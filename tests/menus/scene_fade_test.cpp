// Every scene of a player's run comes up out of the dark in a quarter of a second: on real time,
// without holding up a tap or the level clock, and never in a picture or a test run.
#include "menu_fixture.h"
#include "menus/scene_fade.h"
#include "platform/ui/widgets.h"
#include "progress/level_intro.h"
#include "scenes/app_options.h"
#include "scenes/ui_builders.h"

namespace menus_test {
namespace {

class SceneFadeTest : public MenuTest {
protected:
    SceneFadeTest() { t->scenes().setAfterBuild(scenes::ui::sceneFade); }
    /// How dark the cover is now; 0 once it has gone.
    float cover()
    {
        platform::GameObject* go = t.scene().find("SceneFadeCanvas/SceneFade");
        return go ? go->getComponent<platform::Image>()->color.a : 0.0f;
    }
};

TEST_F(SceneFadeTest, ClearsInAQuarterSecondOfRealTimeWhileTapsReachTheScene)
{
    load("MapChoose");
    EXPECT_GT(cover(), 0.85f);
    click("MenuCanvas/MainMenu/SettingsButton"); // under the cover, at once
    EXPECT_TRUE(shown("MenuCanvas/SettingsPanel"));
    EXPECT_GT(cover(), 0.3f);
    t->time().setTimeScale(0.0f); // a paused scene clears too
    t.step(14);
    EXPECT_FALSE(shown("SceneFadeCanvas"));
    t->time().setTimeScale(1.0f);
}

TEST_F(SceneFadeTest, TheFrameThatBuiltTheSceneDoesNotSwallowTheFade)
{
    t->scenes().loadScene("MapNew");
    t->step(2.0); // a slow load
    EXPECT_GT(cover(), 0.9f);
}

TEST_F(SceneFadeTest, ALevelsIntroWaitsForTheCover)
{
    t->scenes().registerScene("Intro only", [](platform::Scene& s) { s.createObject("Intro").addComponent<game::LevelIntro>(); });
    load("Intro only");
    const auto* intro = t.scene().findObjectOfType<game::LevelIntro>();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->finished());
    t.step(16);
    EXPECT_TRUE(intro->finished());
}

// A picture after N frames, or a headless run, shows the scene itself.
TEST(SceneFadeRuns, OnlyARunForAPlayersEyesFades)
{
    const struct {
        bool headless;
        std::string screenshot;
        bool fades;
    } runs[] = {{false, "", true}, {true, "", false}, {false, "shot.png", false}, {true, "shot.png", false}};
    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.headless ? "headless " : "window ") + run.screenshot);
        TempDir dir;
        testing_support::TestEngine t(menuConfig(dir.path()));
        scenes::AppOptions options;
        options.scene = "MapChoose";
        options.headless = run.headless;
        options.screenshot = run.screenshot;
        scenes::startGame(t.engine(), options, nullptr);
        t.step();
        EXPECT_EQ(t.scene().find("SceneFadeCanvas") != nullptr, run.fades);
    }
}

} // namespace
} // namespace menus_test
