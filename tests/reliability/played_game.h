#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/scene_manager.h"
#include "platform/ui/widgets.h"
#include "autopilot/autopilot.h"
#include "scenes/level_scene.h"
#include "support/autopilot_levels.h"
#include "support/disk_game.h"
#include "support/temp_dir.h"

namespace reliability {

/// The whole game on a data folder of its own, started at the splash as a player starts it, with
/// the autopilot driving the level scenes. Every test ends without an error in the log, unless it
/// clears `checkErrors`.
class PlayedGame : public ::testing::Test {
protected:
    PlayedGame() : game(dir.path()) { testing_support::registerAutopilotLevels(game.t.engine()); }

    /// The splash, then the menu (which writes the first-run defaults), where the player picks
    /// the on-screen steering wheel, the control the autopilot steers finest with. Ads fill at
    /// `fillRate` and answer after `latency` seconds.
    void start(double fillRate = 0.0, double latency = 0.0)
    {
        game.t->settings().adFillRate = fillRate;
        game.t->settings().adLatencySeconds = latency;
        game.open("Splash", 6 * 60);
        store().setInt("Controll", 1);
    }

    void TearDown() override
    {
        if (checkErrors)
            for (const std::string& e : game.errors()) ADD_FAILURE() << "logged: " << e;
    }

    platform::SavedStore& store() { return game.t.store(); }
    platform::GameObject* find(const std::string& path) { return game.t.scene().find(path); }
    std::string text(const std::string& path)
    {
        platform::GameObject* go = find(path);
        if (!go) return "<no " + path + ">";
        return go->getComponent<platform::Text>()->text;
    }
    void click(const std::string& path)
    {
        platform::GameObject* go = find(path);
        ASSERT_NE(go, nullptr) << path << " in " << game.t.scene().name();
        game.t.click(*go);
    }
    const std::string& sceneName() { return game.t.scene().name(); }

    /// The garage of `kind` with its vehicle panel open through level 0, as a player gets there.
    void openGarage(game::VehicleType kind)
    {
        game.open(scenes::garageSceneName(kind), 3);
        click("GarageCanvas/LevelSelectMenu/Level0");
        ASSERT_NE(find("GarageCanvas/CarSelectMenu"), nullptr);
    }
    /// The level scene of `kind`, past its double load, with the vehicle in place.
    void openLevel(game::VehicleType kind)
    {
        game.open(scenes::levelSceneName(kind), 90);
        ASSERT_EQ(sceneName(), scenes::levelSceneName(kind));
        ASSERT_NE(game.t.scene().findWithTag("Player"), nullptr);
    }
    /// Runs the autopilot until the level ends; its outcome (Running when it never ends).
    autopilot::Autopilot::Outcome playToEnd()
    {
        for (int frame = 0; frame < 5 * 60 * 60; ++frame) {
            game.t.step();
            const autopilot::Autopilot* pilot = testing_support::autopilot(game.t.engine());
            if (pilot && pilot->outcome() != autopilot::Autopilot::Outcome::Running) return pilot->outcome();
        }
        return autopilot::Autopilot::Outcome::Running;
    }
    /// Steps until `done` holds, `seconds` at most; whether it did.
    template <typename Pred>
    bool stepUntil(double seconds, Pred done)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            game.t.step();
        }
        return done();
    }

    testing_support::TempDir dir{"velmora-played"};
    testing_support::DiskGame game;
    bool checkErrors = true;
};

} // namespace reliability
