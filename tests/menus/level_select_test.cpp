/*
 * Checks the garage's level panel: which tiles are locked, the best times, the night toggle and
 * the paging. Tests write progress keys to the store, load a garage so that the panel fills itself
 * from them, then read the tiles or click them and look at what was saved. Tiles on another page
 * are inactive and cannot be found by path, so tile() turns the page first; the helpers for locks
 * and times go through it. Bus, truck and car garages are used, each with keys that start with its
 * vehicle type.
 */
#include "menu_fixture.h"
#include "menus/level_pages.h"
#include "menus/level_select.h"
#include "platform/ui/widgets.h"

namespace menus_test {
namespace {

class LevelPanelTest : public MenuTest {
protected:
    static constexpr const char* kPanel = "GarageCanvas/LevelSelectMenu/";

    /// Turns the panel to the page holding `level`, as a player would.
    std::string tile(int level)
    {
        const std::string path = std::string(kPanel) + "Level" + std::to_string(level);
        // Integer division gives the page of a level: with ten per page, level 13 is on page 1, so
        // from page 0 this clicks LevelPageNext. The limit of five turns ends the loop when no
        // such tile exists; the path is returned even then.
        for (int turn = 0; turn < 5 && !shown(path); ++turn) {
            auto& pages = *t.scene().findObjectOfType<game::LevelPages>();
            click(std::string(kPanel) + (level / pages.perPage > pages.page() ? "LevelPageNext" : "LevelPagePrev"));
        }
        return path;
    }
    // May leave the panel on another page, as does bestTime(); a later click by plain path works
    // only if that page holds the tile.
    bool locked(int level) { return shown(tile(level) + "/Lock"); }
    std::string bestTime(int level) { return widget(tile(level) + "/BestTime").getComponent<platform::Text>()->text; }
    game::LevelSelect& panel() { return *t.scene().findObjectOfType<game::LevelSelect>(); }
    // Counts the lock markers, one for each level tile, so the tests follow the number of levels
    // the garage really has.
    int levels() { return static_cast<int>(panel().Locks.size()); }
};

TEST(BestTimeText, MinutesAsStoredSecondsFlooredBothPadded)
{
    struct Case {
        float minutes, seconds;
        const char* text;
    };
    // 7.9 seconds must read 07 and 0.5 must read 00. Rounding instead would turn 59.5 into an
    // impossible 60.
    for (const Case& c : {Case{0, 0, "00:00"}, Case{1, 7, "01:07"}, Case{2, 7.9f, "02:07"}, Case{2, 10, "02:10"},
                          Case{12, 0.5f, "12:00"}, Case{0, 59.0f, "00:59"}})
        EXPECT_EQ(game::LevelSelect::formatBestTime(c.minutes, c.seconds), c.text) << c.minutes << " " << c.seconds;
}

TEST_F(LevelPanelTest, FirstRunUnlocksOnlyLevelZeroAndShowsNoTimes)
{
    load("MapChoose"); // the first-run defaults
    loadGarage("Garage Bus");
    EXPECT_FALSE(locked(0));
    for (int i = 1; i < levels(); ++i) EXPECT_TRUE(locked(i)) << "level " << i;
    for (int i = 0; i < levels(); ++i) EXPECT_EQ(bestTime(i), "00:00");
}

TEST_F(LevelPanelTest, NothingUnlockedMeansNothingPlayable)
{
    pastFirstRun();
    // Lower than a new player's value of 1, which already opens level 0. It is set after
    // pastFirstRun() so that the garage's start keeps it.
    t.store().setInt("CarLevelNum", 0);
    loadGarage("Garage Car");
    for (int i = 0; i < levels(); ++i) EXPECT_TRUE(locked(i));
    click(tile(0));
    EXPECT_TRUE(shown("GarageCanvas/LevelSelectMenu"));
    EXPECT_FALSE(shown("GarageCanvas/CarSelectMenu"));
    EXPECT_EQ(saved("CarLevelID"), 0);
}

TEST_F(LevelPanelTest, TheHighestUnlockedLevelOpensTheVehiclePanelAndTheNextDoesNot)
{
    pastFirstRun();
    // The number is a count, not an index: 3 opens levels 0, 1 and 2, so level 2 is the last
    // playable one and level 3 the first locked.
    t.store().setInt("TruckLevelNum", 3);
    t.store().setFloat("TruckMinutes2", 1.0f);
    t.store().setFloat("TruckSeconds2", 7.6f);
    loadGarage("Garage_Truck 1");
    EXPECT_FALSE(locked(2));
    EXPECT_TRUE(locked(3));
    EXPECT_EQ(bestTime(2), "01:07");
    click(std::string(kPanel) + "Level3");
    EXPECT_NE(saved("TruckLevelID"), 3);
    click(std::string(kPanel) + "Level2");
    EXPECT_EQ(saved("TruckLevelID"), 2);
    EXPECT_FALSE(shown("GarageCanvas/LevelSelectMenu"));
    EXPECT_TRUE(shown("GarageCanvas/CarSelectMenu"));

    click("GarageCanvas/CarSelectMenu/BackToLevels");
    EXPECT_TRUE(shown("GarageCanvas/LevelSelectMenu"));
    EXPECT_FALSE(shown("GarageCanvas/CarSelectMenu"));
}

TEST_F(LevelPanelTest, MoreUnlockedLevelsThanMarkersHidesEveryMarkerAndStillFillsTheRest)
{
    t.store().setInt("NightMode", 3);
    // This first load serves only to learn how many levels there are. The keys that depend on the
    // count are written next, and the second load makes the panel read them.
    loadGarage("Garage Car");
    const int count = levels();
    t.store().setInt("CarLevelNum", count + 5);
    // Only the minutes are stored; the missing seconds read as 0, which gives 03:00.
    t.store().setFloat("CarMinutes" + std::to_string(count - 1), 3.0f);
    load("Garage Car");
    for (int i = 0; i < count; ++i) EXPECT_FALSE(locked(i)) << "level " << i;
    // The toggle and the last best time show that a count five past the markers did not cut the
    // panel's filling short.
    EXPECT_TRUE(panel().nightMode->isOn());
    EXPECT_EQ(bestTime(count - 1), "03:00");
    click(tile(count - 1));
    EXPECT_EQ(saved("CarLevelID"), count - 1);
}

TEST_F(LevelPanelTest, NightToggleShowsOnlyThreeAsNightAndSavesAfterItsWait)
{
    t.store().setInt("NightMode", 1);
    loadGarage("Garage Car");
    // A stored 1 does not count as night; only 3 does.
    EXPECT_FALSE(panel().nightMode->isOn());

    click(std::string(kPanel) + "NightToggle");
    EXPECT_TRUE(panel().nightMode->isOn());
    EXPECT_EQ(saved("NightMode"), 1) << "saved before its 0.3 s wait";
    t.seconds(0.3);
    EXPECT_EQ(saved("NightMode"), 3);

    // Two changes inside one wait: each wait saves the state it finds, so the last one wins.
    click(std::string(kPanel) + "NightToggle");
    click(std::string(kPanel) + "NightToggle");
    click(std::string(kPanel) + "NightToggle");
    // From on, three clicks go off, on, off. The wait outlasts the 0.3 s of each click, so the
    // final off is what remains saved, as 0.
    t.seconds(0.4);
    EXPECT_FALSE(panel().nightMode->isOn());
    EXPECT_EQ(saved("NightMode"), 0);
}

// Twenty car levels: two pages of ten thumb-sized tiles rather than twenty small ones. The panel
// opens on the chosen level's page; the arrows show only where there is a page to turn to.
TEST_F(LevelPanelTest, ManyLevelsPageByTenAndOpenOnTheChosenOnesPage)
{
    pastFirstRun();
    t.store().setInt("CarLevelNum", 20);
    // 13 / 10 is page 1 counting from 0, so the panel must open on levels 10 to 19 and label that
    // page "2 / 2".
    t.store().setInt("CarLevelID", 13);
    loadGarage("Garage Car");
    // The exact lists and page label below hold only for twenty levels.
    ASSERT_EQ(levels(), 20);
    auto visible = [&] {
        std::vector<int> out;
        for (int i = 0; i < levels(); ++i)
            if (shown(std::string(kPanel) + "Level" + std::to_string(i))) out.push_back(i);
        return out;
    };
    const std::vector<int> second{10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(visible(), second);
    EXPECT_EQ(widget(std::string(kPanel) + "LevelPage").getComponent<platform::Text>()->text, "2 / 2");
    EXPECT_FALSE(shown(std::string(kPanel) + "LevelPageNext"));
    click(std::string(kPanel) + "LevelPagePrev");
    EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(shown(std::string(kPanel) + "LevelPagePrev"));
    click(std::string(kPanel) + "LevelPageNext");
    EXPECT_EQ(visible(), second);
    // The plain path works here because the second page, which holds level 17, is the one on show.
    click(std::string(kPanel) + "Level17");
    EXPECT_EQ(saved("CarLevelID"), 17);
}

} // namespace
} // namespace menus_test
