/*
 * Plays a level to its finish and checks that the celebration is display only: stars shrink to
 * their resting size and the balance text counts up, while the coins were already stored by the
 * level. The car is parked from the start, so stepping frames is enough to finish.
 */
#include <gtest/gtest.h>

#include <string>

#include "aids/celebration.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"
#include "support/driving_level.h"

namespace {

using game::VehicleType;
using testing_support::CourseFiles;
using testing_support::DrivingLevel;

/// The car starts inside its place: holding still completes the level.
constexpr const char* kParkedAtStart = R"({"kind": "Car", "levels": [{
    "name": "Home", "minutes": 3, "seconds": 0,
    "course": {"min": [-30, -30], "max": [30, 30]},
    "spawn": {"position": [0, 0], "heading": 0},
    "parkPlace": {"position": [0, 0], "size": [3.4, 6.4]}}]})";

/// The shown text of that name (each star group has its own "Star Earned 1").
const platform::Text& textOf(DrivingLevel& level, const std::string& name)
{
    for (const auto& go : level.t.scene().objects())
        if (go->name() == name && go->activeInHierarchy()) return *go->getComponent<platform::Text>();
    // Throwing keeps the returned reference valid in every case and names the missing text in the
    // failure.
    throw std::runtime_error("no " + name + " on screen");
}

TEST(CelebrationTest, TheStarsLandAndTheBalanceCountsUpToTheNewCoins)
{
    CourseFiles course(VehicleType::Car, kParkedAtStart);
    DrivingLevel level(VehicleType::Car, course.path());
    level.open();
    const int before = level.t.store().getInt("Coins");
    // At most 1200 frames, 20 s at 60 frames a second, so a level that never finishes fails the
    // assertion below instead of hanging.
    for (int frame = 0; frame < 60 * 20 && !level.isActive("FinishMenu"); ++frame) level.t.step(1);
    ASSERT_TRUE(level.isActive("FinishMenu"));
    level.t.step(1);
    const int after = level.t.store().getInt("Coins");
    ASSERT_GT(after, before) << "a clean park pays";

    // The count starts from the balance the level opened with, and the first star is falling.
    EXPECT_EQ(textOf(level, "BalanceText").text, std::to_string(before));
    const float resting = 60.0f;
    // One frame in, the star is still drawn at more than 90, against 60 at rest.
    EXPECT_GT(textOf(level, "Star Earned 1").fontSize, resting * 1.5f);
    level.t.seconds(0.9);
    const int midway = std::stoi(textOf(level, "BalanceText").text);
    EXPECT_GE(midway, before);
    EXPECT_LT(midway, after) << "still counting";
    level.t.seconds(2.0);
    EXPECT_EQ(textOf(level, "BalanceText").text, std::to_string(after));
    int landed = 0;
    for (const auto& go : level.t.scene().objects())
        if (go->activeInHierarchy() && go->name().rfind("Star Earned", 0) == 0) {
            EXPECT_FLOAT_EQ(go->getComponent<platform::Text>()->fontSize, resting) << go->name();
            ++landed;
        }
    EXPECT_EQ(landed, 3) << "a clean park earns three";
    EXPECT_EQ(level.t.store().getInt("Coins"), after) << "only looks: the award is the level's";
}

} // namespace
