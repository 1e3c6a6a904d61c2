// Room for the page's full-screen button among what a screen shows.
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/ui/free_spot.h"
#include "platform/ui/widgets.h"
#include "scenes/ui_builders.h"
#include "support/test_engine.h"

namespace {

using platform::ScreenRect;

class FreeSpotTest : public ::testing::Test {
protected:
    FreeSpotTest() { t->screen().reportSize(1280, 720); }
    std::optional<ScreenRect> spot() { return platform::freeSpot(t->ui().drawList(), t->ui().screenRect(), t->ui().safeRect(), 40, 6); }
    testing_support::TestEngine t;
};

TEST_F(FreeSpotTest, TheSpotKeepsClearOfWhatIsShownButNotOfTheBackground)
{
    platform::GameObject& canvas = scenes::ui::canvas(t.scene(), "Canvas");
    // It covers the whole screen, yet a spot is still expected below: a full-screen backdrop must
    // not count as taken.
    scenes::ui::panel(canvas, "Backdrop", scenes::ui::fill());
    scenes::ui::button(canvas, "Banner", "", scenes::ui::at({0.5f, 1}, {0, -30}, {400, 60}));
    t.step();
    auto at = spot();
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->x, 6.0f) << "top middle taken: the top left corner";
    // Y grows upwards, so the spot's lower edge is its 40 of height and 6 of margin under the top:
    // 674.
    EXPECT_EQ(at->y, 720.0f - 46.0f);

    // Something in every place: no room.
    for (const platform::Vec2 anchor : {platform::Vec2{0, 1}, {1, 1}, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0.5f}, {1, 0.5f}})
        scenes::ui::text(canvas, "Word", "WORD", scenes::ui::at(anchor, {0, 0}, {200, 200}));
    // With the banner at the top middle, the seven words take every corner and edge middle; the
    // bare centre must not be offered.
    t.step();
    EXPECT_FALSE(spot().has_value());
}

} // namespace
