/*
 * Stores, reads back, refuses and imports players' levels as one-level JSON files under a data
 * folder. Levels from the shipped sets serve as material: they are altered in memory, turned into
 * files by the save call or the level writer, and read again through the loaders. A failed call
 * gives a false result and puts the reason in an error string, while a folder listing passes over
 * a broken file and reports it in a separate list. Each test works in temporary folders of its
 * own, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenes/level_data.h"
#include "scenes/level_writer.h"
#include "scenes/player_levels.h"
#include "scenes/share_code.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using game::VehicleType;

// Returns a copy, so a test may change its level freely. The index counts from 0, and at() throws
// when the set has no such level.
scenes::LevelData shipped(VehicleType kind, int n)
{
    std::string error;
    return scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, kind), kind, error)->levels.at(static_cast<std::size_t>(n));
}

// Binary mode keeps the bytes exactly as given. The stream is a temporary that closes at the end
// of its statement, so the file is complete before a loader opens it.
void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Saved as a draft, then proven: one file in the shipped format in my-levels/, read back as
// the same level by the loader, paying nothing.
TEST(PlayerLevels, SaveAndLoadGiveTheSameLevel)
{
    testing_support::TempDir dir{"velmora-mylevels"};
    scenes::LevelData level = shipped(VehicleType::Truck, 14);
    // The slash must not split the path: capitals become small and the run " / " becomes a single
    // dash, giving dock-at-dusk-test.
    level.name = "Dock at Dusk / test";
    std::string error;
    const auto draft = scenes::savePlayerLevel(dir.path(), VehicleType::Truck, level, false, error);
    ASSERT_TRUE(draft) << error;
    EXPECT_EQ(*draft, scenes::draftsFolder(dir.path()) / "dock-at-dusk-test.json");
    const auto proven = scenes::savePlayerLevel(dir.path(), VehicleType::Truck, level, true, error);
    ASSERT_TRUE(proven) << error;
    EXPECT_FALSE(fs::exists(*draft)) << "the proven level replaces its draft";

    std::vector<std::string> problems;
    // Cut off in the middle of the array, this file must cost one problem entry without hiding the
    // good level beside it.
    write(scenes::myLevelsFolder(dir.path()) / "broken.json", "{\"kind\": \"Car\", \"levels\": [");
    const auto levels = scenes::listPlayerLevels(dir.path(), problems);
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("broken.json: line 1: not valid JSON"), std::string::npos) << problems[0];
    const auto& back = levels[0];
    EXPECT_EQ(back.kind, VehicleType::Truck);
    EXPECT_FALSE(back.draft);
    EXPECT_EQ(back.id, scenes::levelId(VehicleType::Truck, level));
    EXPECT_EQ(back.level.coins, (std::array<int, 4>{0, 0, 0, 0}));
    scenes::LevelData expected = scenes::sharedForm(VehicleType::Truck, level);
    // Only the payout may differ from the shared form, so it is evened out before the two file
    // texts are compared.
    expected.coins = back.level.coins;
    EXPECT_EQ(scenes::levelFileText(VehicleType::Truck, back.level), scenes::levelFileText(VehicleType::Truck, expected));
}

TEST(PlayerLevels, AHostileFileIsRefusedWithFileAndField)
{
    testing_support::TempDir dir{"velmora-mylevels"};
    const std::string one = scenes::levelFileText(VehicleType::Car, shipped(VehicleType::Car, 0));
    std::string two = one;
    // Repeats the level inside its own array: the text from the second opening brace up to the
    // last closing bracket goes in after the 11 characters of "levels": [, followed by a comma.
    two.replace(two.find("\"levels\": ["), 11, "\"levels\": [" + one.substr(one.find("{", 1), one.rfind("]") - one.find("{", 1)) + ",");
    std::string longName = one;
    // The quoted name is 11 characters long too. If car level 0 were renamed, find would return
    // npos and replace would throw.
    longName.replace(longName.find("\"First Bay\""), 11, "\"" + std::string(200, 'x') + "\"");
    scenes::LevelData towing = shipped(VehicleType::Bus, 0);
    towing.trailer = true;
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"two levels", two, "field 'levels': a player's level file holds one level, not 2"},
        {"a huge name", longName, "field 'name': needs at most 60 bytes"},
        {"a kind nobody drives", "{\"kind\": \"Tram\", \"levels\": []}", "field 'kind'"},
        {"not JSON", "\x01\x02 nonsense", "not valid JSON"},
        {"a bus level with a trailer", scenes::levelFileText(VehicleType::Bus, towing), "only truck levels tow a trailer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / (std::string(c.what) + ".json");
        write(file, c.text);
        std::string error;
        EXPECT_FALSE(scenes::loadPlayerLevel(file, error));
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the file's path.
        EXPECT_EQ(error.rfind(file.string(), 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // A link in my-levels/ is never followed, nor is a link in place of the folder.
    write(dir / "elsewhere" / "level.json", one);
    fs::create_directories(scenes::myLevelsFolder(dir.path()));
    fs::create_symlink(dir / "elsewhere" / "level.json", scenes::myLevelsFolder(dir.path()) / "link.json");
    std::vector<std::string> problems;
    EXPECT_TRUE(scenes::listPlayerLevels(dir.path(), problems).empty());
    std::string error;
    EXPECT_FALSE(scenes::loadPlayerLevel(scenes::myLevelsFolder(dir.path()) / "link.json", error));
    // A second folder is needed because my-levels already exists as a real directory in the first.
    testing_support::TempDir other{"velmora-mylevels"};
    fs::create_symlink(dir / "elsewhere", other / "my-levels");
    EXPECT_FALSE(scenes::savePlayerLevel(other.path(), VehicleType::Car, shipped(VehicleType::Car, 0), true, error));
    EXPECT_NE(error.find("is a link"), std::string::npos) << error;
    // The path lies outside my-levels, so removal must refuse it and leave the file in place.
    EXPECT_FALSE(scenes::removePlayerLevel(dir.path(), dir / "elsewhere" / "level.json", error));
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "level.json"));
}

TEST(PlayerLevels, ImportKeepsOneCopyOfALevelAndNamesAnotherApart)
{
    testing_support::TempDir dir{"velmora-mylevels"};
    scenes::LevelData a = shipped(VehicleType::Car, 2), b = shipped(VehicleType::Car, 4);
    // Same name, different levels: importing a twice yields corner.json both times, while b finds
    // that name taken and becomes corner-2.json.
    a.name = b.name = "Corner";
    write(dir / "a.json", scenes::levelFileText(VehicleType::Car, a));
    write(dir / "b.json", scenes::levelFileText(VehicleType::Car, b));
    std::string error;
    const auto la = scenes::loadPlayerLevel(dir / "a.json", error), lb = scenes::loadPlayerLevel(dir / "b.json", error);
    ASSERT_TRUE(la && lb) << error;
    const fs::path data = dir / "data";
    EXPECT_EQ(scenes::importPlayerLevel(data, *la, error), scenes::myLevelsFolder(data) / "corner.json");
    EXPECT_EQ(scenes::importPlayerLevel(data, *la, error), scenes::myLevelsFolder(data) / "corner.json");
    EXPECT_EQ(scenes::importPlayerLevel(data, *lb, error), scenes::myLevelsFolder(data) / "corner-2.json");
    std::vector<std::string> problems;
    EXPECT_EQ(scenes::listPlayerLevels(data, problems).size(), 2u);
}

} // namespace
