/*
 * Drives the menu widgets, the scene changes and the garage camera by stepping the engine, and
 * checks what a player would see or what gets saved. The widget and camera fixtures build small
 * scenes by hand and return the component under test, while the scene-flow tests load registered
 * scenes and click objects by path. Hand-built components are set up first and then stepped once,
 * so that they start with those values. A scene requested by a click replaces the current one on
 * the next step, which leaves a moment to check the loading picture and the saved choice. Waits
 * around a deadline fall a little short of it or run a little past it.
 */
#include "menu_fixture.h"
#include "menus/backbtn.h"
#include "menus/garage_camera.h"
#include "menus/loading_timer.h"
#include "menus/ui_button_show_next.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace menus_test {
namespace {

using platform::GameObject;
using platform::Vec3;

class WidgetTest : public MenuTest {
protected:
    /// A countdown widget on a canvas, as the splash has it (a button flips the pause).
    game::LoadingTimer& countdown(int duration)
    {
        GameObject& canvas = t.scene().createObject("Canvas");
        canvas.addComponent<platform::Canvas>();
        GameObject& widgetObject = t.scene().createObject("Countdown", &canvas);
        widgetObject.addComponent<platform::RectTransform>();
        auto& fill = widgetObject.addComponent<platform::Image>();
        auto& text = t.scene().createObject("Text", &widgetObject).addComponent<platform::Text>();
        auto& timer = widgetObject.addComponent<game::LoadingTimer>();
        // The duration and both widget references have to be in place before the first step,
        // because the count begins there and writes to them.
        timer.Duration = duration;
        timer.uiFill = fill;
        timer.uiText = text;
        // A half-full picture is neither the 1 of a fresh count nor the 0 of a finished one, so a
        // test can tell that the timer left it alone.
        fill.fillAmount = 0.5f;
        widgetObject.addComponent<platform::Button>().onClick.add(platform::Ref<game::LoadingTimer>(timer),
                                                                   &game::LoadingTimer::OnPointerClick);
        return timer;
    }
    std::string shownText(const game::LoadingTimer& timer) { return timer.uiText->text; }
    float shownFill(const game::LoadingTimer& timer) { return timer.uiFill->fillAmount; }
};

TEST_F(WidgetTest, CountdownOfTenShowsEverySecondThenLogsEnd)
{
    auto& timer = countdown(10);
    t.step();
    EXPECT_EQ(shownText(timer), "10");
    EXPECT_FLOAT_EQ(shownFill(timer), 1.0f);
    for (int n = 9; n >= 0; --n) {
        // One frame more than a second makes each pass cross a tick in spite of rounding. Over ten
        // passes the surplus is ten frames, about 0.17 s, too little to skip a number.
        t.seconds(1.0 + 1.0 / 60.0);
        EXPECT_EQ(shownText(timer), (n < 10 ? "0" : "") + std::to_string(n));
        // The fill is the share of the duration still left: at 9 of 10 it is 0.9.
        EXPECT_NEAR(shownFill(timer), static_cast<float>(n) / 10.0f, 1e-6f);
    }
    // Zero is held for a second like the other numbers, so the end is not logged as soon as "00"
    // appears.
    EXPECT_FALSE(t.log().contains("End"));
    t.seconds(1.1);
    EXPECT_EQ(t.log().count("End"), 1u);
    EXPECT_EQ(shownText(timer), "00");
}

TEST_F(WidgetTest, CountdownOfZeroShowsAnEmptyZeroForASecond)
{
    auto& timer = countdown(0);
    t.step();
    EXPECT_EQ(shownText(timer), "00");
    // The share left would be 0 / 0 here. A NaN would fail this comparison, so a zero duration has
    // to yield a plain 0.
    EXPECT_FLOAT_EQ(shownFill(timer), 0.0f);
    t.seconds(0.9);
    EXPECT_FALSE(t.log().contains("End"));
    t.seconds(0.2);
    EXPECT_TRUE(t.log().contains("End"));
}

TEST_F(WidgetTest, NegativeCountdownEndsAtOnceShowingNothing)
{
    auto& timer = countdown(-3);
    t.step();
    EXPECT_TRUE(t.log().contains("End"));
    // The count has no number to show below zero, so text and fill keep what the fixture gave
    // them: an empty text and a fill of 0.5.
    EXPECT_EQ(shownText(timer), "");
    EXPECT_FLOAT_EQ(shownFill(timer), 0.5f);
}

TEST_F(WidgetTest, TappingTheCountdownFreezesAndResumesIt)
{
    auto& timer = countdown(5);
    t.step();
    t.seconds(1.1);
    ASSERT_EQ(shownText(timer), "04");
    t.click(widget("Canvas/Countdown"));
    EXPECT_TRUE(timer.Pause);
    t.seconds(3.0);
    EXPECT_EQ(shownText(timer), "04") << "paused, yet counting";
    // The count goes on from where it stood, not from the start.
    t.click(widget("Canvas/Countdown"));
    // The second that was running at the first tap ran out during the pause, so the next number
    // appears with the second tap and not a second later.
    EXPECT_EQ(shownText(timer), "03");
    t.seconds(1.1);
    EXPECT_EQ(shownText(timer), "02");
}

TEST_F(WidgetTest, BeingStartsASecondCountOfTheSameNumber)
{
    auto& timer = countdown(10);
    t.step();
    timer.Being(4);
    EXPECT_EQ(shownText(timer), "04");
    // The field is one behind the text: a routine shows 4, takes one off and then waits.
    EXPECT_EQ(timer.remainingDuration, 3);
    t.seconds(1.05);
    // The routine begun by the first step is still alive and shares the field. Within this second
    // each of the two takes one off: 3, 2, 1.
    EXPECT_EQ(timer.remainingDuration, 1) << "two routines count the one field down";
}

TEST_F(WidgetTest, CarouselWalksInACircle)
{
    auto& go = t.scene().createObject("Carousel");
    auto& carousel = go.addComponent<game::UIButton_ShowNext>();
    std::vector<GameObject*> entries;
    for (int i = 0; i < 3; ++i) {
        entries.push_back(&t.scene().createObject("Entry" + std::to_string(i)));
        carousel.ObjectsList.push_back(*entries.back());
    }
    // One digit for each entry in list order, so "001" means that just the third is active.
    // Comparing the whole string also catches two entries showing at once.
    auto visible = [&] {
        std::string v;
        for (GameObject* e : entries) v += e->activeSelf() ? '1' : '0';
        return v;
    };
    t.step();
    EXPECT_EQ(visible(), "100");
    // Stepping back from index 0 wraps to index 2, and the step forward from there wraps to 0
    // again.
    carousel.SelectPreviousObject();
    EXPECT_EQ(visible(), "001");
    carousel.SelectNextObject();
    EXPECT_EQ(visible(), "100");
    carousel.SelectNextObject();
    carousel.SelectNextObject();
    EXPECT_EQ(visible(), "001");
    carousel.SelectNextObject();
    EXPECT_EQ(visible(), "100");
    carousel.SelectObject(7);
    EXPECT_EQ(visible(), "100");
    EXPECT_EQ(carousel.shownObjectIndex, 0);
}

TEST_F(WidgetTest, EmptyCarouselShowsNothing)
{
    auto& carousel = t.scene().createObject("Carousel").addComponent<game::UIButton_ShowNext>();
    t.step();
    carousel.SelectNextObject();
    carousel.SelectPreviousObject();
    // With no entries there is nothing to wrap around to, and the index stays at -1, which stands
    // for no selection.
    EXPECT_EQ(carousel.shownObjectIndex, -1);
}

// ---- Scene flow

TEST_F(MenuTest, SplashWaitsFiveSecondsThenOpensTheMainMenu)
{
    load("Splash");
    ASSERT_NE(t.scene().findWithTag("Ads"), nullptr);
    // 4.9 s and then 0.2 s more put the two checks on either side of the five-second mark.
    t.seconds(4.9);
    EXPECT_EQ(t.scene().name(), "Splash");
    t.seconds(0.2);
    EXPECT_EQ(t.scene().name(), "MapChoose");
    EXPECT_EQ(t.scene().findObjectsWithTag("Ads").size(), 1u) << "the ad manager survives the load";
}

TEST_F(MenuTest, ChoosingTheOldMapSavesTheChoiceBeforeTheLoad)
{
    load("MapChoose");
    click("MenuCanvas/MainMenu/OldMapButton");
    // The click has only queued the load. The choice must already be stored here, while the menu
    // scene is still the current one.
    EXPECT_EQ(saved("Mapstyle"), 1);
    EXPECT_TRUE(shown("LoadingCanvas/Loading"));
    EXPECT_TRUE(t->scenes().hasPendingLoad());
    t.step();
    EXPECT_EQ(t.scene().name(), "MapOld");

    load("MapChoose");
    click("MenuCanvas/MainMenu/NewMapButton");
    // The 1 stored by the first half of the test has to be overwritten with 0, so this does not
    // pass on an untouched store.
    EXPECT_EQ(saved("Mapstyle"), 0);
    t.step();
    EXPECT_EQ(t.scene().name(), "MapNew");
}

TEST_F(MenuTest, BackButtonRestoresTimeFromAPausedSceneAndFades)
{
    // The time scale belongs to the engine and not to a scene, so a zero left by a paused level
    // would carry over into the hub.
    t->time().setTimeScale(0.0f);
    load("MapNew");
    EXPECT_EQ(t->time().timeScale(), 1.0f);
    auto* back = t.scene().findObjectOfType<game::backbtn>();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->startFade->activeSelf());
    t.seconds(2.9);
    EXPECT_FALSE(back->started);
    t.seconds(0.2);
    EXPECT_TRUE(back->started);
    EXPECT_FALSE(back->startFade->activeSelf());
    click("HubCanvas/BackButton");
    t.step();
    EXPECT_EQ(t.scene().name(), "MapChoose");
}

TEST_F(MenuTest, LinksOpenOnlyTheGamesOwnAddresses)
{
    t->settings().channelUrl = "https://video.example/velmora";
    platform::applySettings(t.engine());
    load("MapChoose");
    click("MenuCanvas/RateButton");
    click("MenuCanvas/SubscribeButton");
    const auto& opened = t->app().openedUrls();
    // Asserted rather than expected, because the lines below index both entries. They stand in the
    // order of the clicks.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "market://details?id=" + t->settings().packageId);
    EXPECT_EQ(opened[1], "https://video.example/velmora");
    click("MenuCanvas/MainMenu/ExitButton");
    EXPECT_TRUE(t->app().quitRequested());
}

TEST_F(MenuTest, HubButtonsOpenEachGarage)
{
    for (auto [button, garage] : {std::pair{"CarsButton", "Garage Car"}, std::pair{"BusesButton", "Garage Bus"},
                                  std::pair{"TrucksButton", "Garage_Truck 1"}}) {
        load("MapChoose"); // the ad manager's object comes with the splash; here from the menu's start
        scenes::makeAdsObject(t.scene());
        load("MapNew");
        click(std::string("HubCanvas/") + button);
        EXPECT_TRUE(shown("LoadingCanvas/Loading"));
        t.step();
        EXPECT_EQ(t.scene().name(), garage);
        click("GarageCanvas/LevelSelectMenu/BackButton");
        t.step();
        EXPECT_EQ(t.scene().name(), "MapNew");
    }
}

// ---- Garage camera

class GarageCameraTest : public MenuTest {
protected:
    game::GarageCamera& rig(float speed = 1.0f)
    {
        GameObject& cam = t.scene().createObject("Camera");
        // This point is none of the stations, so a camera still found here has not glided.
        cam.transform().setPosition({9, 9, 9});
        auto& c = cam.addComponent<game::GarageCamera>();
        c.camPosition = {{0, 1, 5}, {5, 1, 0}, {0, 1, -5}};
        c.cameraMoveSpeed = speed;
        t.step();
        return c;
    }
    static Vec3 at(const game::GarageCamera& c) { return c.transform().position(); }
};

TEST_F(GarageCameraTest, NextWalksTheStationsInACircle)
{
    auto& c = rig();
    EXPECT_EQ(at(c), Vec3(9, 9, 9)) << "the camera stays where the scene put it until a glide";
    c.NextTarget();
    c.NextTarget();
    // Both calls fall in the same frame. The second glide takes over from the first, and the
    // camera ends at station 2 without stopping at station 1.
    EXPECT_EQ(c.targetPosition, 2);
    t.seconds(1.1);
    EXPECT_EQ(at(c), Vec3(0, 1, -5));
    c.NextTarget();
    EXPECT_EQ(c.targetPosition, 0);
    t.seconds(1.1);
    EXPECT_EQ(at(c), Vec3(0, 1, 5));
}

TEST_F(GarageCameraTest, KeyNStepsToTheNextStation)
{
    auto& c = rig();
    t.pressKey(platform::Key::N);
    EXPECT_EQ(c.targetPosition, 1);
}

TEST_F(GarageCameraTest, DeactivateOnlyReturnsFromStationOne)
{
    auto& c = rig();
    c.DeActivateTarget();
    EXPECT_EQ(c.targetPosition, 0);
    t.seconds(0.5);
    EXPECT_EQ(at(c), Vec3(9, 9, 9)) << "no glide from station 0";
    // From station 2 the call changes nothing; from station 1 it goes back to 0. The calls come
    // without a step between them, so the last glide decides where the camera ends.
    c.GoTarget(2);
    c.DeActivateTarget();
    EXPECT_EQ(c.targetPosition, 2);
    c.GoTarget(1);
    c.DeActivateTarget();
    EXPECT_EQ(c.targetPosition, 0);
    t.seconds(1.1);
    EXPECT_EQ(at(c), Vec3(0, 1, 5));
}

TEST_F(GarageCameraTest, GoTargetTakesAValidStationAndOtherwiseTheCurrentOne)
{
    auto& c = rig();
    c.GoTarget(2);
    EXPECT_EQ(c.targetPosition, 2);
    t.seconds(1.1);
    EXPECT_EQ(at(c), Vec3(0, 1, -5));
    // Both indices lie outside 0 to 2, so the target stays at 2 and the camera, already there,
    // does not move away.
    c.GoTarget(7);
    c.GoTarget(-1);
    EXPECT_EQ(c.targetPosition, 2);
    t.seconds(1.1);
    EXPECT_EQ(at(c), Vec3(0, 1, -5));
}

TEST_F(GarageCameraTest, SpeedTwoGlidesInHalfASecondInEqualSteps)
{
    auto& c = rig(2.0f);
    c.GoTarget(1);
    const Vec3 from{9, 9, 9};
    t.seconds(0.25);
    const Vec3 halfway = from + (Vec3(5, 1, 0) - from) * 0.5f;
    // Halfway from 9 to 5 is x = 7. The whole way is 4 units in about 30 frames, or 0.13 a frame,
    // so the tolerance allows for being one frame off.
    EXPECT_NEAR(at(c).x, halfway.x, 0.2f);
    t.seconds(0.27);
    EXPECT_EQ(at(c), Vec3(5, 1, 0));
}

TEST_F(GarageCameraTest, FacesItsTargetOnlyWhenItHasOne)
{
    auto& c = rig();
    const platform::Quat before = c.transform().rotation();
    c.GoTarget(1);
    t.seconds(1.1);
    EXPECT_EQ(c.transform().rotation(), before);

    GameObject& target = t.scene().createObject("Target");
    c.SetTarget(target.transform());
    t.step();
    // The camera is at station 1 by now, apart from the target, so the difference has a length to
    // normalise. A dot product of 1 between unit vectors means they point the same way.
    const Vec3 toTarget = glm::normalize(target.transform().position() - at(c));
    EXPECT_NEAR(glm::dot(c.transform().forward(), toTarget), 1.0f, 1e-4f);
}

} // namespace
} // namespace menus_test
