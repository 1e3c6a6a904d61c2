// Every menu marks the choice in force: the saved one as the screen opens, the new one as soon
// as it is made, and none when the saved value is one no option offers.
#include <initializer_list>
#include <string>

#include "game/control_settings.h"
#include "menu_fixture.h"

namespace menus_test {
namespace {

class SelectionMarksTest : public MenuTest {
protected:
    /// The one option under `parent` whose mark shows ("" for none, "several" for more).
    std::string marked(const std::string& parent, std::initializer_list<const char*> options)
    {
        std::string found;
        for (const char* option : options)
            if (shown(parent + option + "/Selected")) found = found.empty() ? option : "several";
        return found;
    }
};

TEST_F(SelectionMarksTest, TheMainMenuMarksTheMapQualityResolutionAndSteeringInForce)
{
    t.store().setInt("Quality", 3);
    t.store().setInt("Controll", 1);
    t.store().setInt("Mapstyle", 1);
    load("MapChoose");
    EXPECT_EQ(marked("MenuCanvas/MainMenu/", {"NewMapButton", "OldMapButton"}), "OldMapButton"); // the map played last
    click("MenuCanvas/MainMenu/SettingsButton");
    const std::string box = "MenuCanvas/SettingsPanel/Box/";
    EXPECT_EQ(marked(box, {"Quality0", "Quality3", "Quality5"}), "Quality3");
    // The settings screen saves the default resolution on a first run.
    EXPECT_EQ(marked(box, {"Resolution506", "Resolution720", "Resolution1080"}), "Resolution1080");
    click(box + "Quality5");
    click(box + "Resolution720");
    EXPECT_EQ(marked(box, {"Quality0", "Quality3", "Quality5"}), "Quality5");
    EXPECT_EQ(marked(box, {"Resolution506", "Resolution720", "Resolution1080"}), "Resolution720");
    t.store().setInt("Quality", 2); // a level no button offers
    t.step();
    EXPECT_EQ(marked(box, {"Quality0", "Quality3", "Quality5"}), "");

    click(box + "SettingsClose");
    click("MenuCanvas/MainMenu/ControlsButton");
    const std::string controls = "MenuCanvas/ControlsPanel/Box/";
    EXPECT_EQ(marked(controls, {"Control0", "Control1", "Control2"}), "Control1");
    click(controls + "Control2");
    EXPECT_EQ(marked(controls, {"Control0", "Control1", "Control2"}), "Control2");
}

// The key being fitted is marked until a key is pressed for it, or it is clicked again.
TEST_F(SelectionMarksTest, TheKeyAwaitingItsNewKeyIsMarked)
{
    load("MapChoose");
    click("MenuCanvas/MainMenu/ControlsButton");
    click("MenuCanvas/ControlsPanel/Box/FitControlsButton");
    const std::string box = "MenuCanvas/ControlFitPanel/Box/";
    const std::string horn = "Key " + std::string(game::actionLabel(game::Action::Horn));
    const std::string lights = "Key " + std::string(game::actionLabel(game::Action::Lights));
    EXPECT_EQ(marked(box, {horn.c_str(), lights.c_str()}), "");
    click(box + horn);
    EXPECT_EQ(marked(box, {horn.c_str(), lights.c_str()}), horn);
    click(box + lights);
    EXPECT_EQ(marked(box, {horn.c_str(), lights.c_str()}), lights);
    t.pressKey(platform::Key::L);
    t.step();
    EXPECT_EQ(marked(box, {horn.c_str(), lights.c_str()}), "");
}

TEST_F(SelectionMarksTest, TheOldTownMarksTheWayOfSeeingIt)
{
    load("MapOld");
    EXPECT_EQ(marked("OldTownCanvas/", {"TouchMode", "KeysMode", "FlyMode"}), "TouchMode");
    click("OldTownCanvas/FlyMode");
    EXPECT_EQ(marked("OldTownCanvas/", {"TouchMode", "KeysMode", "FlyMode"}), "FlyMode");
    click("OldTownCanvas/KeysMode");
    EXPECT_EQ(marked("OldTownCanvas/", {"TouchMode", "KeysMode", "FlyMode"}), "KeysMode");
}

TEST_F(SelectionMarksTest, TheDayNightSwitchMarksTheLookNowAndOffersTheOther)
{
    load("MapNew");
    EXPECT_TRUE(shown("HubCanvas/DayNow/Selected"));
    EXPECT_FALSE(shown("HubCanvas/NightNow"));
    EXPECT_FALSE(shown("HubCanvas/DayButton"));
    click("HubCanvas/NightButton");
    EXPECT_EQ(saved("daynight"), 3);
    EXPECT_TRUE(shown("HubCanvas/NightNow/Selected"));
    EXPECT_FALSE(shown("HubCanvas/DayNow"));
    EXPECT_TRUE(shown("HubCanvas/DayButton"));
    EXPECT_FALSE(shown("HubCanvas/NightButton"));
}

// Paint and rims are saved per car: stepping to another car moves the marks to its choices.
TEST_F(SelectionMarksTest, GarageMarksFollowTheCarOnShow)
{
    pastFirstRun();
    t.store().setInt("CarLevelNum", 2);
    t.store().setInt("CarLevelID", 1);
    t.store().setInt("CarColor0", 2);
    t.store().setInt("CarColor1", 5);
    t.store().setInt("0RingID", 1);
    t.store().setInt("1RingID", 3);
    loadGarage("Garage Car");
    const std::string levels = "GarageCanvas/LevelSelectMenu/";
    EXPECT_EQ(marked(levels, {"Level0", "Level1", "Level2"}), "Level1");
    click(levels + "Level0");
    EXPECT_EQ(saved("CarLevelID"), 0);

    const std::string swatches = "GarageCanvas/PaintPanel/";
    const auto paint = {"Swatch0", "Swatch1", "Swatch2", "Swatch3", "Swatch4", "Swatch5", "Swatch6", "Swatch7"};
    const std::string rimsPanel = "GarageCanvas/RimsPanel/";
    const auto rims = {"Rim0", "Rim1", "Rim2", "Rim3"};
    click("GarageCanvas/CarSelectMenu/PaintButton");
    EXPECT_EQ(marked(swatches, paint), "Swatch2");
    click(swatches + "Swatch4");
    EXPECT_EQ(marked(swatches, paint), "Swatch4");
    click(swatches + "PaintClose");
    click("GarageCanvas/CarSelectMenu/RimsButton");
    EXPECT_EQ(marked(rimsPanel, rims), "Rim1");
    click(rimsPanel + "RimsClose");

    click("GarageCanvas/CarSelectMenu/NextButton");
    click("GarageCanvas/CarSelectMenu/PaintButton");
    EXPECT_EQ(marked(swatches, paint), "Swatch5");
    click(swatches + "PaintClose");
    click("GarageCanvas/CarSelectMenu/RimsButton");
    EXPECT_EQ(marked(rimsPanel, rims), "Rim3");
}

} // namespace
} // namespace menus_test
