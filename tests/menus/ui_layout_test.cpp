// Every button a player can see in a screen state must take a tap at its centre: nothing may
// lie on top of it.
#include "menu_fixture.h"
#include "ads/mediation_manager.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "support/screen_layout.h"

namespace menus_test {
namespace {

using platform::GameObject;

// Opens each screen the way a player would and checks its buttons by asking the UI what a tap at
// their centre would hit. The fill rate of 1.0 is set in the constructor, before any scene loads,
// so that a banner is there to get in the way.
class LayoutTest : public MenuTest {
protected:
    // With the ad banner on screen, as it is once a garage has shown it.
    LayoutTest() { t->settings().adFillRate = 1.0; }
    // The ASSERT lines leave only this helper when they fail, and the calling test carries on. The
    // three frames give the banner time to appear before it is counted.
    void showBanner()
    {
        auto* manager = dynamic_cast<game::Mediation_Manager*>(t->ads().manager().get());
        ASSERT_NE(manager, nullptr);
        manager->ShowBannerAd();
        t.step(3);
        ASSERT_EQ(t->ads().visibleBannerCount(), 1);
    }
    // A hit test may return a label or image inside a button, so this climbs the parents to the
    // first object that handles input. It gives null when nothing in the chain does, or when
    // nothing was hit.
    static GameObject* handlerOf(GameObject* go)
    {
        for (GameObject* g = go; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
            if (g->getComponent<platform::Selectable>() || g->getComponent<platform::EventTrigger>()) return g;
        return nullptr;
    }
    /// Checks every active button under the object at `path`.
    void expectReachable(const std::string& path)
    {
        // The path may also name a single button, as with "MenuCanvas/RateButton"; the count at
        // the end then requires that button itself to be found.
        GameObject& root = widget(path);
        int checked = 0;
        for (auto* button : root.getComponentsInChildren<platform::Button>()) {
            GameObject& go = button->gameObject();
            const platform::ScreenRect r = t->ui().rectOf(go);
            EXPECT_GT(r.width, 0.0f) << go.name() << " has no size";
            // The right and bottom edges are sums of floats and get half a pixel of slack; the
            // left and top edges get none.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= t->screen().width() + 0.5f &&
                        r.y + r.height <= t->screen().height() + 0.5f)
                << go.name() << " in " << path << " runs off the screen";
            // Compares handlers, not raw hits: a tap on the button's own caption passes, while a
            // panel or banner above it gives another handler or null and fails.
            EXPECT_EQ(handlerOf(t->ui().hitTest(r.center())), &go) << go.name() << " in " << path << " is covered";
            ++checked;
        }
        // Without this a path with no active buttons would pass, because the loop would have
        // checked nothing.
        EXPECT_GT(checked, 0) << "no button under " << path;
        // And the whole screen in this state, on every shape from 4:3 to 21:9.
        for (const std::string& fault : testing_support::layoutFaultsAtEveryShape(t.engine()))
            ADD_FAILURE() << "with " << path << " on screen: " << fault;
    }
    /// The garage's screens are made for a thumb on the smallest phone.
    void expectPhoneSized(const std::string& path)
    {
        for (const std::string& fault : testing_support::phoneSizeFaults(t.engine()))
            ADD_FAILURE() << "with " << path << " on screen: " << fault;
    }
};

TEST_F(LayoutTest, MenuScreens)
{
    load("Splash");
    expectReachable("SplashCanvas");
    load("MapChoose");
    // Shown before the first menu check so that the banner is already up while the panels below
    // are examined.
    showBanner();
    expectReachable("MenuCanvas/MainMenu");
    expectReachable("MenuCanvas/RateButton");
    click("MenuCanvas/MainMenu/SettingsButton");
    expectReachable("MenuCanvas/SettingsPanel");
    click("MenuCanvas/SettingsPanel/Box/AidsButton");
    expectReachable("MenuCanvas/AidsPanel");
    // Panels are closed in the reverse order of opening, so that the next button clicked is not
    // left under one of them.
    click("MenuCanvas/AidsPanel/Box/AidsPanelClose");
    click("MenuCanvas/SettingsPanel/Box/SettingsClose");
    click("MenuCanvas/MainMenu/ControlsButton");
    expectReachable("MenuCanvas/ControlsPanel");
    click("MenuCanvas/ControlsPanel/Box/FitControlsButton");
    expectReachable("MenuCanvas/ControlFitPanel");
    click("MenuCanvas/ControlFitPanel/Box/ControlFitPanelClose");
    load("MapNew");
    expectReachable("HubCanvas");
    load("MapOld");
    expectReachable("OldTownCanvas");
}

TEST_F(LayoutTest, GarageScreens)
{
    for (const char* garage : {"Garage Car", "Garage Bus", "Garage_Truck 1"}) {
        SCOPED_TRACE(garage);
        // All three keys are set on every pass, so the loop body is the same whichever garage is
        // opened.
        t.store().setInt("CarLevelNum", 1);
        t.store().setInt("BusLevelNum", 1);
        t.store().setInt("TruckLevelNum", 1);
        loadGarage(garage);
        t.step(3);
        // No showBanner() call here: the garage itself must have brought up exactly one banner.
        EXPECT_EQ(t->ads().visibleBannerCount(), 1);
        expectReachable("GarageCanvas/LevelSelectMenu");
        expectPhoneSized("GarageCanvas/LevelSelectMenu");
        click("GarageCanvas/LevelSelectMenu/Level0");
        expectReachable("GarageCanvas/CarSelectMenu");
        expectPhoneSized("GarageCanvas/CarSelectMenu");
        for (const char* tool : {"PaintButton", "RimsButton", "PlateButton"}) {
            const std::string button = std::string("GarageCanvas/CarSelectMenu/") + tool;
            // A garage need not offer every tool, so a button that is not shown is passed over
            // instead of failing.
            if (!shown(button)) continue;
            click(button);
            // PaintButton and PlateButton share their first letter, so the second one decides:
            // "Pa" gives PaintPanel, "R" gives RimsPanel and what remains gives PlatePanel.
            const std::string panel = std::string("GarageCanvas/") + (tool[0] == 'P' && tool[1] == 'a' ? "PaintPanel"
                                                                    : tool[0] == 'R'                  ? "RimsPanel"
                                                                                                      : "PlatePanel");
            expectReachable(panel);
            expectPhoneSized(panel);
            // The arrows must stay usable while a tool panel is open, so they are checked before
            // it is closed.
            expectReachable("GarageCanvas/CarSelectMenu/NextButton");
            expectReachable("GarageCanvas/CarSelectMenu/PrevButton");
            // Finds the close button by part of its name, as the panels do not have to share one
            // exact name for it.
            for (auto* b : widget(panel).getComponentsInChildren<platform::Button>())
                if (b->gameObject().name().find("Close") != std::string::npos) t.click(b->gameObject());
            EXPECT_FALSE(shown(panel));
        }
        // With no coins, pressing buy on the next vehicle has to lead to the shop, which is the
        // screen wanted here.
        t.store().setInt("Coins", 0);
        click("GarageCanvas/CarSelectMenu/NextButton");
        click("GarageCanvas/CarSelectMenu/BuyButton");
        expectReachable("ShopCanvas/ShopPanel");
        expectPhoneSized("ShopCanvas/ShopPanel");
        // The shop's dimming covers the banner too.
        const auto drawn = t->ui().drawList();
        // Position of an object in the draw list, where a later entry is drawn over an earlier
        // one, or -1 if it is not drawn.
        auto at = [&](const char* path) {
            const GameObject* go = t.scene().find(path);
            for (std::size_t i = 0; i < drawn.size(); ++i)
                if (drawn[i].object == go) return static_cast<int>(i);
            return -1;
        };
        // Must be checked along with the next line: a missing strip gives -1, which would count as
        // lying below the shop. A missing shop panel fails the next line by itself, since no index
        // from 0 up is less than -1.
        EXPECT_GE(at("HouseBanner/Strip"), 0);
        EXPECT_LT(at("HouseBanner/Strip"), at("ShopCanvas/ShopPanel"));
    }
}

} // namespace
} // namespace menus_test
