/*
 * Checks how level files are read and refused, and whether the shipped ones keep to the game's
 * rules. The first tests load the real data for every vehicle kind and look at clocks, trailers
 * and coin rewards. The others build JSON text around one small valid level, change one thing, and
 * parse it. A refused file gives an empty result and an error text that names the file and, where
 * it applies, the level and the field, so the tests compare parts of that text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"

namespace {

using game::VehicleType;
using scenes::parseLevelSet;

// The directory is a macro fixed when the tests are built, so the shipped data is found whatever
// the working directory.
std::string dataDir() { return VELMORA_SOURCE_DATA_DIR; }

TEST(LevelDataTest, ShippedCoursesLoadWithTenLevelsOrMorePerKind)
{
    for (auto kind : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) {
        std::string error;
        auto set = scenes::loadLevelSet(scenes::levelFile(dataDir(), kind), kind, error);
        ASSERT_TRUE(set) << error;
        EXPECT_GE(set->levels.size(), 10u) << scenes::kindName(kind);
        for (const auto& level : set->levels) {
            EXPECT_TRUE(level.timeLimit) << level.name;
            EXPECT_GT(level.clockSeconds(), 0.0f) << level.name;
            EXPECT_FALSE(level.trailer && kind != VehicleType::Truck);
        }
        // At least one truck level has to tow a trailer; the check inside the loop only forbids
        // trailers to the other kinds.
        if (kind == VehicleType::Truck) {
            EXPECT_TRUE(std::any_of(set->levels.begin(), set->levels.end(), [](const auto& l) { return l.trailer; }));
        }
    }
}

// The garage is earned by playing: clean parks pay for the first paid vehicle of a kind after
// about five of its levels, and for all of them within its twenty (the first-run coins aside).
TEST(LevelDataTest, CleanParksPayForTheFirstVehicleAfterAboutFiveLevelsAndAllWithinTwenty)
{
    for (auto kind : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) {
        std::string error;
        const auto set = scenes::loadLevelSet(scenes::levelFile(dataDir(), kind), kind, error);
        ASSERT_TRUE(set) << error;
        std::vector<int> prices;
        for (const auto& v : scenes::loadVehicles(dataDir(), kind).vehicles)
            if (v.price > 0) prices.push_back(v.price);
        ASSERT_FALSE(prices.empty());
        // Sorted so that the front is the cheapest paid vehicle, the first one a player could
        // afford. Free vehicles were left out above, as a price of 0 would count as reached at
        // once.
        std::sort(prices.begin(), prices.end());
        // firstAfter and allAfter hold level numbers counted from 1, with 0 meaning not reached
        // yet. With prices 300 and 500 and 100 coins a level, they would become 3 and 8. If the
        // coins never suffice they stay 0 and fail the lower bounds below.
        int earned = 0, firstAfter = 0, allAfter = 0, total = 0;
        for (int p : prices) total += p;
        for (std::size_t i = 0; i < set->levels.size(); ++i) {
            // The coins are optional in a level, so this has to hold before the next line reads
            // the first of them, the reward for a clean park.
            ASSERT_TRUE(set->levels[i].coins) << set->levels[i].name;
            earned += (*set->levels[i].coins)[0];
            if (!firstAfter && earned >= prices.front()) firstAfter = static_cast<int>(i) + 1;
            if (!allAfter && earned >= total) allAfter = static_cast<int>(i) + 1;
        }
        SCOPED_TRACE(scenes::kindName(kind));
        EXPECT_GE(firstAfter, 4);
        EXPECT_LE(firstAfter, 6);
        EXPECT_GE(allAfter, 12);
        EXPECT_LE(allAfter, 20) << "twenty clean parks earn " << earned << " of " << total;
    }
}

// The course spans -20 to 20 on both axes, and the refusal tests choose their outside positions
// against that box. Only fields a level cannot do without belong here, because the defaults test
// relies on the rest being absent.
constexpr const char* kMinimalLevel = R"({"name": "Test", "minutes": 1, "seconds": 0,
    "course": {"min": [-20, -20], "max": [20, 20]},
    "spawn": {"position": [0, -10], "heading": 0},
    "parkPlace": {"position": [0, 10], "heading": 0, "size": [3, 6]}})";

// Puts the minimal level first and the given one second, so the level under test has index 1; that
// is why the expected messages say "level 1". The text is inserted as it stands, so it need not be
// an object or even a valid level.
std::string fileWith(const std::string& level, const std::string& kind = "Car")
{
    return R"({"kind": ")" + kind + R"(", "levels": [)" + std::string(kMinimalLevel) + "," + level + "]}";
}

/// A minimal valid level with `extra` fields merged in (or replaced).
std::string levelWith(const std::string& extra)
{
    // Drops the closing brace, appends the extra fields and closes the object again. A field the
    // base already has then appears twice and the later one counts: "seconds": 75 overrides the 0
    // and is refused.
    std::string base = kMinimalLevel;
    base.pop_back();
    return base + ", " + extra + "}";
}

TEST(LevelDataTest, MinimalLevelTakesItsDefaults)
{
    std::string error;
    auto set = parseLevelSet(fileWith(levelWith(R"("path": [[0, 0]])")), "car.json", VehicleType::Car, error);
    ASSERT_TRUE(set) << error;
    ASSERT_EQ(set->levels.size(), 2u);
    const auto& level = set->levels[1];
    EXPECT_TRUE(level.timeLimit);
    // One minute and zero seconds comes to 59 on the clock, not 60.
    EXPECT_FLOAT_EQ(level.clockSeconds(), 59.0f);
    EXPECT_TRUE(level.obstacles.empty());
    EXPECT_FALSE(level.trailer);
    ASSERT_EQ(level.path.size(), 1u);
}

TEST(LevelDataTest, ObstaclesCarsAndKerbsAreRead)
{
    std::string error;
    auto set = parseLevelSet(fileWith(levelWith(R"("obstacles": [{"type": "wall", "position": [1, 2], "heading": 90, "length": 8},
                                                                  {"type": "cone", "position": [3, 4]}],
                                                   "parkedCars": [{"position": [5, 6], "heading": 180, "color": [1, 0, 0]}],
                                                   "kerbs": [{"from": [0, 0], "to": [0, 5]}])")),
                             "car.json", VehicleType::Car, error);
    ASSERT_TRUE(set) << error;
    const auto& level = set->levels[1];
    ASSERT_EQ(level.obstacles.size(), 2u);
    EXPECT_EQ(level.obstacles[0].kind, scenes::ObstacleKind::Wall);
    EXPECT_FLOAT_EQ(level.obstacles[0].length, 8.0f);
    EXPECT_FLOAT_EQ(level.obstacles[0].pose.heading, 90.0f);
    EXPECT_EQ(level.obstacles[1].kind, scenes::ObstacleKind::Cone);
    ASSERT_EQ(level.parkedCars.size(), 1u);
    // The file gives three colour components, and the alpha is filled in as 1.
    EXPECT_EQ(level.parkedCars[0].color, (platform::Color{1, 0, 0, 1}));
    ASSERT_EQ(level.kerbs.size(), 1u);
}

struct BadCase {
    const char* what;
    std::string text;
    const char* expected; // part of the message after the file name
};

// Tests three things for each case: the text is refused, the message begins with the file name,
// and it contains the expected part. rfind with position 0 can only match at the start, so it
// serves as a prefix test. A failed case does not stop the ones after it.
void expectRefused(std::span<const BadCase> cases)
{
    for (const BadCase& c : cases) {
        std::string error;
        EXPECT_FALSE(parseLevelSet(c.text, "levels/car.json", VehicleType::Car, error)) << c.what;
        EXPECT_EQ(error.rfind("levels/car.json: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

// Each case breaks one rule, and list entries in the messages count from 0. In "traffic too often"
// the drive from -10 to 10 is 20 m, which at 4 m/s takes 5 s, so a car every 3 s is refused. In
// "kerbside not last" the point is marked reverse as required but another point follows it.
TEST(LevelDataTest, FaultsNameTheFileTheLevelAndTheField)
{
    const BadCase cases[] = {
        {"missing field", fileWith(R"({"name": "Two", "minutes": 1, "seconds": 0})"), "level 1 (\"Two\"): field 'course': missing"},
        {"unknown field", fileWith(levelWith(R"("trailor": true)")), "level 1 (\"Test\"): field 'trailor': unknown field"},
        {"bad obstacle", fileWith(levelWith(R"("obstacles": [{"type": "cone", "position": [0, 0]}, {"type": "tree", "position": [1, 1]}])")),
         "field 'obstacles[1].type': needs one of cone, barrier, wall, pillar, gate, dock, not 'tree'"},
        {"cone with length", fileWith(levelWith(R"("obstacles": [{"type": "cone", "position": [0, 0], "length": 3}])")),
         "field 'obstacles[0].length'"},
        {"point", fileWith(levelWith(R"("path": [[0, 0], [1]])")), "field 'path[1]': needs a point [x, z]"},
        {"outside", fileWith(levelWith(R"("path": [[50, 0]])")), "field 'path[0]': lies outside the course"},
        {"traffic outside", fileWith(levelWith(R"("traffic": [{"from": [0, 0], "to": [50, 0]}])")),
         "field 'traffic[0].to': lies outside the course"},
        {"traffic too often", fileWith(levelWith(R"("traffic": [{"from": [-10, 0], "to": [10, 0], "speed": 4, "every": 3}])")),
         "field 'traffic[0].every': needs at least the 5 s the drive takes"},
        {"traffic too fast", fileWith(levelWith(R"("traffic": [{"from": [-10, 0], "to": [10, 0], "speed": 40}])")),
         "field 'traffic[0].speed': needs 1 to 15 m/s"},
        {"kerbside forward", fileWith(levelWith(R"("path": [{"at": [0, 0], "kerbside": true}])")),
         "field 'path[0].kerbside': belongs on the last point, one marked reverse"},
        {"kerbside not last", fileWith(levelWith(R"("path": [{"at": [0, 0], "reverse": true, "kerbside": true}, [1, 1]])")),
         "field 'path[0].kerbside'"},
        {"seconds", fileWith(levelWith(R"("seconds": 75)")), "field 'seconds': needs 0 to 59"},
        {"no time", fileWith(levelWith(R"("minutes": 0, "seconds": 0)")), "field 'seconds': the clock needs some time"},
        {"size", fileWith(levelWith(R"("parkPlace": {"position": [0, 0], "size": [3, 0]})")), "field 'parkPlace.size'"},
        {"trailer on a car", fileWith(levelWith(R"("trailer": true)")), "field 'trailer': only truck levels tow a trailer"},
        {"colour", fileWith(levelWith(R"("parkedCars": [{"position": [0, 0], "color": [1, 2, 0]}])")), "field 'parkedCars[0].color[1]': needs 0 to 1"},
        {"not a level", fileWith("42"), "level 1: needs an object"},
        {"wrong kind", fileWith(kMinimalLevel, "Bus"), "field 'kind': needs \"Car\" in this file"},
        {"no levels", R"({"kind": "Car", "levels": []})", "field 'levels': needs a list of at least one level"},
    };
    expectRefused(cases);
}

// Values each valid in form that no level could be played with.
TEST(LevelDataTest, ValuesOutsideWhatCanPlayAreRefused)
{
    std::string crowd;
    // Every entry is valid and lies inside the course, so the number of entries is the only thing
    // left to refuse. The comma goes before each entry except the first, which keeps the list
    // valid JSON.
    for (int i = 0; i < 30000; ++i) crowd += std::string(i ? "," : "") + R"({"position": [0, 0]})";
    // The tiny clock is above zero, so comparing the seconds with exactly 0 would let it through;
    // it has to be refused as no time at all.
    const BadCase cases[] = {
        {"thirty thousand parked cars", fileWith(levelWith(R"("parkedCars": [)" + crowd + "]")),
         "level 1 (\"Test\"): field 'parkedCars': lists 30000 entries, more than the 100 a level can hold"},
        {"a clock of ten hours", fileWith(levelWith(R"("minutes": 600)")), "field 'minutes': needs a whole number from 0 to 30"},
        {"a course of 50 km", fileWith(levelWith(R"("course": {"min": [-20, -20], "max": [50000, 20]})")), "field 'course.max'"},
        {"a place a millimetre wide", fileWith(levelWith(R"("parkPlace": {"position": [0, 0], "size": [0.001, 6]})")),
         "field 'parkPlace.size'"},
        {"a wall of 5 km", fileWith(levelWith(R"("obstacles": [{"type": "wall", "position": [0, 0], "length": 5000}])")),
         "field 'obstacles[0].length'"},
        {"a clock of 1e-30 s", fileWith(levelWith(R"("minutes": 0, "seconds": 1e-30)")), "field 'seconds': the clock needs some time"},
    };
    expectRefused(cases);
}

// Every position lies inside the course: what stands outside it is off the drawn, walled ground.
TEST(LevelDataTest, EveryPositionOutsideTheCourseIsRefused)
{
    // The positions cross the box on either axis and in both directions, from the pillar just 1 m
    // beyond the edge at 21 to the ramp at -90. The kerb starts inside and only its far end lies
    // outside, so both ends need checking.
    const BadCase cases[] = {
        {"deck", fileWith(levelWith(R"("decks": [{"position": [60, 0], "size": [10, 10], "height": 3}])")), "field 'decks[0].position'"},
        {"ramp", fileWith(levelWith(R"("ramps": [{"position": [0, -90], "size": [4, 30], "height": 3}])")), "field 'ramps[0].position'"},
        {"bay", fileWith(levelWith(R"("bays": [{"position": [25, 0], "size": [3, 6]}])")), "field 'bays[0].position'"},
        {"obstacle", fileWith(levelWith(R"("obstacles": [{"type": "pillar", "position": [0, 21]}])")), "field 'obstacles[0].position'"},
        {"parked car", fileWith(levelWith(R"("parkedCars": [{"position": [-30, 0]}])")), "field 'parkedCars[0].position'"},
        {"kerb", fileWith(levelWith(R"("kerbs": [{"from": [0, 0], "to": [0, 40]}])")), "field 'kerbs[0].to'"},
    };
    expectRefused(cases);
}

// A name or a setting of megabytes (the file is under its size cap) is quoted in a few words: the
// message is what the failure screen shows and the log keeps (7 MB of it took the screen 9.5 GB).
TEST(LevelDataTest, AHugeTextIsQuotedShort)
{
    const std::string huge(300'000, 'n');
    // The long text stands in turn as a name, a value, a field name and a type, since each reaches
    // the message by its own wording. In the last case the string is never closed, so the JSON
    // itself fails to parse.
    const BadCase cases[] = {
        {"name", fileWith(R"({"name": ")" + huge + R"(", "minutes": 1, "seconds": 0})"), "level 1 (\"nnnnnnnn"},
        {"setting", fileWith(levelWith(R"("setting": ")" + huge + R"(")")), "field 'setting': needs one of"},
        {"field name", fileWith(levelWith("\"" + huge + "\": 1")), "unknown field"},
        {"obstacle type", fileWith(levelWith(R"("obstacles": [{"type": ")" + huge + R"(", "position": [0, 0]}])")),
         "field 'obstacles[0].type'"},
        {"unfinished text", R"({"kind": "Car", "levels": [{"name": ")" + huge, "not valid JSON"},
    };
    // Has its own loop because the length of the message is checked too: under 600 characters for
    // a text of 300,000. Failure output is cut to 300 characters so that a message that did grow
    // huge does not flood the test log.
    for (const BadCase& c : cases) {
        std::string error;
        EXPECT_FALSE(parseLevelSet(c.text, "levels/car.json", VehicleType::Car, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error.substr(0, 300);
        EXPECT_LT(error.size(), 600u) << c.what << ": " << error.substr(0, 300);
    }
}

TEST(LevelDataTest, BrokenJsonNamesTheLine)
{
    std::string error;
    // The stray comma sits after three line breaks, so the line number in the message counts from
    // 1.
    EXPECT_FALSE(parseLevelSet("{\n  \"kind\": \"Car\",\n  \"levels\": [\n    {,}\n  ]\n}", "car.json", VehicleType::Car, error));
    EXPECT_NE(error.find("car.json: line 4: not valid JSON"), std::string::npos) << error;
}

// The whole message is compared here, so nothing may follow the path and the reason.
TEST(LevelDataTest, MissingFileIsNamed)
{
    std::string error;
    EXPECT_FALSE(scenes::loadLevelSet("/nonexistent/levels/car.json", VehicleType::Car, error));
    EXPECT_EQ(error, "/nonexistent/levels/car.json: cannot be read");
}

} // namespace
