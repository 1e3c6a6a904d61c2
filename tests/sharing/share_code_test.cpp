/*
 * Sends shipped levels and a made-up ghost through their text codes and back, and checks both what
 * survives and what is refused. Levels are compared as level file text, after dropping from the
 * original what a code leaves out. The refusal tests look for a phrase in the reason the decoder
 * writes, so rewording those messages breaks them. Each test loads its own level set, so the tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenes/level_data.h"
#include "scenes/level_writer.h"
#include "scenes/share_code.h"

namespace {

using game::VehicleType;

scenes::LevelSet shippedSet(VehicleType kind)
{
    std::string error;
    auto set = scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, kind), kind, error);
    EXPECT_TRUE(set) << error;
    return *set;
}

/// The level as a code keeps it: no hints, no coins.
scenes::LevelData shared(scenes::LevelData l)
{
    l.path.clear();
    l.coins.reset();
    return l;
}

void expectSame(const scenes::LevelData& a, const scenes::LevelData& b, VehicleType kind)
{
    // The file text covers every field, so equal texts are equal levels.
    EXPECT_EQ(scenes::levelFileText(kind, a), scenes::levelFileText(kind, b));
}

// Every shipped level survives the trip through a code, and a typical one is a few hundred
// characters a player can paste in a message.
TEST(ShareCode, EveryShippedLevelComesBackTheSame)
{
    std::size_t longest = 0, total = 0, count = 0;
    for (auto kind : game::kVehicleTypes) {
        for (const auto& level : shippedSet(kind).levels) {
            SCOPED_TRACE(level.name);
            const std::string code = scenes::encodeLevelCode(kind, level);
            // The search gives npos only when no character falls outside the 64 listed, which are
            // those of URL-safe Base64. A '+', '/' or '=' would fail here.
            EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
            std::string why;
            const auto back = scenes::decodeLevelCode(code, why);
            // An ASSERT, not an EXPECT, because the lines below dereference the result.
            ASSERT_TRUE(back) << why;
            EXPECT_EQ(back->kind, kind);
            expectSame(back->level, shared(level), kind);
            // The decoded level has lost its path and coins while the original still has both, so
            // this also demands that neither affects the id.
            EXPECT_EQ(scenes::levelId(kind, back->level), scenes::levelId(kind, level));
            longest = std::max(longest, code.size());
            total += code.size();
            ++count;
        }
    }
    // Integer division drops the fraction, so the mean passes just when it is under 600
    // characters. The next line bounds the single longest code separately.
    EXPECT_LT(total / count, 600u) << "a typical level's code";
    EXPECT_LT(longest, 2000u);
}

TEST(ShareCode, ADamagedOrForeignCodeIsRefusedWithTheReason)
{
    const scenes::LevelData level = shippedSet(VehicleType::Car).levels.at(3);
    const std::string code = scenes::encodeLevelCode(VehicleType::Car, level);
    std::string changed = code;
    // Swaps the middle character for a different one: 'A' becomes 'B' and anything else becomes
    // 'A'. The text is therefore sure to change, yet stays within the code's alphabet and keeps
    // its length.
    changed[code.size() / 2] = changed[code.size() / 2] == 'A' ? 'B' : 'A';
    game::aids::Ghost ghost;
    ghost.poses.resize(3);
    // `says` is a piece of the expected reason, not the whole of it. The rows starting with 'L'
    // are expected to get past the "not a code of the game" refusal and to fail on their length
    // instead.
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"a letter changed", changed, "damaged"},
        {"cut short", code.substr(0, code.size() - 7), "damaged"},
        {"cut to nothing", "L", "cut short"},
        {"empty", "", "empty"},
        {"not ours", "hello, this is a link", "not a code of the game"},
        {"a ghost's code", scenes::encodeGhostCode(VehicleType::Car, level, ghost), "ghost's code, not a level's"},
        {"far too long", "L" + std::string(400000, 'A'), "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(scenes::decodeLevelCode(c.text, why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    // Spaces and line breaks from a chat message are no damage.
    std::string why;
    EXPECT_TRUE(scenes::decodeLevelCode("  " + code.substr(0, 20) + "\n" + code.substr(20) + " ", why)) << why;
}

// A code whose check holds but whose level the game cannot play is refused by the level
// loader's own checks, with the field.
TEST(ShareCode, ALevelTheLoaderRefusesIsRefused)
{
    scenes::LevelData level = shippedSet(VehicleType::Car).levels.at(0);
    // Puts the spawn 50 beyond the course's far corner on both axes. Encoding is expected to
    // accept this; the refusal has to come from decoding.
    level.spawn.position = level.courseMax + platform::Vec2(50.0f);
    std::string why;
    EXPECT_FALSE(scenes::decodeLevelCode(scenes::encodeLevelCode(VehicleType::Car, level), why));
    EXPECT_NE(why.find("field 'spawn.position': lies outside the course"), std::string::npos) << why;
}

TEST(ShareCode, AGhostComesBackOnItsLevelAndIsRefusedOnAnother)
{
    const auto set = shippedSet(VehicleType::Bus);
    game::aids::Ghost ghost;
    ghost.kind = static_cast<int>(VehicleType::Bus);
    // Ten seconds round a bend, at the physics rate.
    for (int i = 0; i < 500; ++i) {
        // Fifty poses a second, so t runs from 0 to 9.98. The last pose has x = 0.5 * 9.98 * 9.98,
        // about 49.8, z about 29.9 and a yaw of about 89.8.
        const float t = static_cast<float>(i) / 50.0f;
        const float yaw = 9.0f * t;
        ghost.poses.push_back(game::aids::PackedPose::pack({0.5f * t * t, 0.0f, 3.0f * t}, platform::quatFromEuler({0.0f, yaw, 0.0f})));
    }
    const std::string code = scenes::encodeGhostCode(VehicleType::Bus, set.levels[2], ghost);
    // For 500 poses this leaves fewer than two characters a pose.
    EXPECT_LT(code.size(), 1000u);
    std::string why;
    const auto back = scenes::decodeGhostCode(code, VehicleType::Bus, set.levels[2], why);
    ASSERT_TRUE(back) << why;
    ASSERT_EQ(back->poses.size(), ghost.poses.size());
    // Checks every seventh pose, from 0 to 497. The equal sizes asserted above keep the index
    // valid in both lists.
    for (std::size_t i = 0; i < ghost.poses.size(); i += 7) {
        EXPECT_NEAR(back->poses[i].x, ghost.poses[i].x, 0.05f);
        EXPECT_NEAR(back->poses[i].z, ghost.poses[i].z, 0.05f);
        // Compares where the forward axis points rather than the quaternions themselves, since q
        // and -q are the same rotation. A dot product above 0.999 allows about 2.5 degrees between
        // them.
        const platform::Vec3 f = platform::rotate(back->poses[i].rotation(), {0, 0, 1});
        const platform::Vec3 g = platform::rotate(ghost.poses[i].rotation(), {0, 0, 1});
        EXPECT_GT(glm::dot(f, g), 0.999f) << i;
    }
    // Same code and same vehicle kind as the accepted call above, so the level alone causes the
    // refusal.
    EXPECT_FALSE(scenes::decodeGhostCode(code, VehicleType::Bus, set.levels[3], why));
    EXPECT_NE(why.find("driven on another level"), std::string::npos) << why;
    EXPECT_FALSE(scenes::decodeGhostCode(scenes::encodeLevelCode(VehicleType::Bus, set.levels[2]), VehicleType::Bus, set.levels[2], why));
    EXPECT_NE(why.find("level's code, not a ghost's"), std::string::npos) << why;
}

} // namespace
