// Every scene of the game, on every shape of screen from 4:3 to 21:9: no control overlaps
// another or a label, none leaves the screen, and nothing covers one.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/widgets.h"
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

    explicit SceneRun(const std::string& scene, int controlMode = 0, int touchScale = 100, bool leftHanded = false)
    {
        scenes::registerScenes(t.engine());
        t.store().setInt("Controls.TouchScale", touchScale);
        t.store().setInt("Controls.LeftHanded", leftHanded ? 1 : 0);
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

// The longest line each panel's texts can show, so a layout is checked as full as it gets.
void fillLongest(platform::Scene& scene)
{
    const std::pair<const char*, const char*> lines[] = {
        {"FinishMenu/Box/FinishScore", "Awarded Coins : 1500"},
        {"FinishMenu/Box/BestTime", "Best Time : 59:59"},
        {"FinishMenu/Box/CurrentTime", "CurrentTime : 59:59"},
        {"FinishMenu/Box/Standing", "Stood 1250 cm off centre, 89.9 deg off straight"},
        {"FailedMenu/Box/Fail Reason", "Fourth collision: parked car"},
        {"Outofterrain/Box/Fail Reason", "Left the yard"},
        {"PauseMenu/Box/AllScore", "Total Score is :   1234567"},
    };
    for (const auto& [path, line] : lines) {
        platform::Transform* t = scene.find("Canvas")->transform().find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject().getComponent<platform::Text>()->text = line;
    }
    scene.find("Canvas")->transform().find("FinishMenu/Box/star3")->gameObject().setActive(true);
}

TEST(ScreenLayout, EveryPanelOfALevel)
{
    for (const char* panel : {"PauseMenu", "FinishMenu", "FailedMenu", "Outofterrain", "TimerCountMen", "Replay Bar"}) {
        SCOPED_TRACE(panel);
        SceneRun run("CarLevel");
        fillLongest(run.t.scene());
        run.show(panel);
        run.t.step(1);
        // A replay follows an ended run, whose map has gone, and puts the pause button away.
        if (std::string(panel) == "Replay Bar")
            for (const char* gone : {"Aids Canvas/Map Frame", "Canvas/Pause"}) run.t.scene().find(gone)->setActive(false);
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

// The largest controls and the left-handed layout, with every control mode: still no overlap
// (the map and the gear letter included), and the steering arrows read "< >" either way.
TEST(ScreenLayout, LargestControlsEitherHand)
{
    for (const char* scene : {"CarLevel", "MainLevel"})
        for (int mode : {0, 1, 2})
            for (bool left : {false, true}) {
                SCOPED_TRACE(std::string(scene) + " mode " + std::to_string(mode) + (left ? " left-handed" : ""));
                SceneRun run(scene, mode, 140, left);
                const auto faults = layoutFaultsAtEveryShape(run.t.engine());
                EXPECT_TRUE(faults.empty()) << lines(faults);
                if (mode != 0) continue;
                auto& ui = run.t->ui();
                const float leftX = ui.rectOf(*run.t.scene().find("Canvas/Controller/ArrowControlls/SteerLeft")).x;
                const float rightX = ui.rectOf(*run.t.scene().find("Canvas/Controller/ArrowControlls/SteerRight")).x;
                EXPECT_LT(leftX, rightX);
            }
}

} // namespace
