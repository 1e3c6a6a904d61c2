// Every scene of the game, on every shape of screen from 4:3 to 21:9: no control overlaps
// another or a label, none leaves the screen, and nothing covers one.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "scenes/registry.h"
#include "support/screen_layout.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {

using testing_support::layoutFaultsAtEveryShape;

struct SceneRun {
    testing_support::TempDir data{"velmora-layout"};
    testing_support::TestEngine t{[this] {
        platform::EngineConfig c;
        c.logEcho = false;
        c.contentDir = VELMORA_SOURCE_DATA_DIR;
        c.dataDir = data.path();
        return c;
    }()};

    explicit SceneRun(const std::string& scene, int controlMode = 0)
    {
        scenes::registerScenes(t.engine());
        t.store().setInt("Loaded", 3); // a level's second pass, as the player sees it
        t.store().setInt("Controll", controlMode);
        t->scenes().loadScene(scene);
        t.seconds(4.0); // past every fade-in
    }
    void show(const char* path)
    {
        platform::GameObject* go = t.scene().find(path);
        if (!go)
            for (const auto& o : t.scene().objects())
                if (o->name() == path) go = o.get();
        ASSERT_NE(go, nullptr) << path;
        go->setActive(true);
    }
};

std::string lines(const std::vector<std::string>& faults)
{
    std::string out;
    for (const auto& f : faults) out += "\n  " + f;
    return out;
}

TEST(ScreenLayout, EverySceneAsItOpens)
{
    for (const std::string& scene : scenes::sceneNames()) {
        SCOPED_TRACE(scene);
        SceneRun run(scene);
        const auto faults = layoutFaultsAtEveryShape(run.t.engine());
        EXPECT_TRUE(faults.empty()) << scene << ":" << lines(faults);
    }
}

TEST(ScreenLayout, EveryPanelOfALevel)
{
    for (const char* panel : {"PauseMenu", "FinishMenu", "FailedMenu", "Outofterrain", "TimerCountMen"}) {
        SCOPED_TRACE(panel);
        SceneRun run("CarLevel");
        run.show(panel);
        const auto faults = layoutFaultsAtEveryShape(run.t.engine());
        EXPECT_TRUE(faults.empty()) << panel << ":" << lines(faults);
    }
}

TEST(ScreenLayout, EveryControlModeOfALevel)
{
    for (int mode : {0, 1, 2}) { // arrows, steering wheel, tilt
        SCOPED_TRACE(mode);
        SceneRun run("BusLevel", mode);
        EXPECT_EQ(run.t.scene().find("Canvas/Controller/SteeringWheelControll") != nullptr, mode == 1);
        const auto faults = layoutFaultsAtEveryShape(run.t.engine());
        EXPECT_TRUE(faults.empty()) << "control mode " << mode << ":" << lines(faults);
    }
}

} // namespace
