/*
 * Checks that a choice made in the settings panel reaches everything that depends on it. A click,
 * or a direct write to the store, leaves a value under a key such as "Quality". The labels are
 * read in the MapChoose scene, the cameras and terrain after MapNew has loaded and run one frame.
 * The store carries the value from one scene to the next, so a test must choose first and load the
 * map second. The day and night look follows the same path through its own key, and the parser for
 * its colours is tested without a scene.
 */
#include "menu_fixture.h"
#include "menus/camerafar.h"
#include "menus/daynightcycle.h"
#include "menus/settings.h"
#include "menus/terrainsettings.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/terrain.h"
#include "platform/ui/widgets.h"

namespace menus_test {
namespace {

class SettingsTest : public MenuTest {
protected:
    // Needs a loaded scene that holds a Settings object, so call it after openSettings(). Any name
    // other than "quality" reads the resolution label.
    std::string label(const std::string& name)
    {
        const auto* settings = t.scene().findObjectOfType<game::Settings>();
        return (name == "quality" ? settings->qualityState : settings->resolutionState)->text;
    }
    void openSettings()
    {
        load("MapChoose");
        click("MenuCanvas/MainMenu/SettingsButton");
        ASSERT_TRUE(shown("MenuCanvas/SettingsPanel"));
    }
    float farClip(const char* camera)
    {
        return widget(camera).getComponent<platform::Camera>()->farClipPlane;
    }
    // Reached through the script's own reference rather than by path, so the tests see the same
    // camera that the script changes.
    platform::Camera& animCamera()
    {
        return *t.scene().findObjectOfType<game::camerafar>()->animcamera;
    }
};

TEST_F(SettingsTest, FreshInstallShowsFastestAnd1080PAndDrawsTo150)
{
    openSettings();
    EXPECT_EQ(label("quality"), "Fastest");
    EXPECT_EQ(label("resolution"), "1080P");
    EXPECT_EQ(saved("Resolution"), 1080);

    load("MapNew");
    t.step();
    EXPECT_EQ(farClip("Main Camera"), 150.0f);
    EXPECT_EQ(animCamera().farClipPlane, 150.0f);
}

TEST_F(SettingsTest, EachOfferedQualitySetsLabelCamerasAndTerrain)
{
    struct Case {
        const char* button;
        int level;
        const char* text;
        // Expected values after the map loads: the far clip of both cameras, then the four terrain
        // distances and errors in the order they are checked below.
        float far, pixelError, basemap, trees, details;
    };
    for (const Case& c : {Case{"Quality0", 0, "Fastest", 150, 50, 100, 90, 0}, Case{"Quality3", 3, "Good", 300, 25, 300, 130, 60},
                          Case{"Quality5", 5, "Fantastic", 600, 5, 700, 266, 100}}) {
        // Each pass ends in MapNew, so the menu scene has to be loaded again before the next
        // button can be clicked.
        openSettings();
        click(std::string("MenuCanvas/SettingsPanel/Box/") + c.button);
        EXPECT_EQ(saved("Quality"), c.level);
        EXPECT_EQ(label("quality"), c.text);
        EXPECT_EQ(t->quality().level(), c.level);

        load("MapNew");
        t.step();
        EXPECT_EQ(farClip("Main Camera"), c.far) << c.text;
        EXPECT_EQ(animCamera().farClipPlane, c.far) << c.text;
        const platform::Terrain& terrain = *widget("Terrain").getComponent<platform::Terrain>();
        EXPECT_EQ(terrain.heightmapPixelError, c.pixelError) << c.text;
        EXPECT_EQ(terrain.basemapDistance, c.basemap) << c.text;
        EXPECT_EQ(terrain.treeDistance, c.trees) << c.text;
        EXPECT_EQ(terrain.detailObjectDistance, c.details) << c.text;
    }
}

TEST_F(SettingsTest, ARunningSceneFollowsAQualityChangeOnItsCamerasNotItsTerrain)
{
    load("MapNew");
    t.step();
    auto* terrain = widget("Terrain").getComponent<platform::Terrain>();
    const float basemapBefore = terrain->basemapDistance;
    // Written straight to the store with no button involved, so the running scene can only learn
    // of it by reading the key again during the next frame.
    t.store().setInt("Quality", 3);
    t.step();
    EXPECT_EQ(farClip("Main Camera"), 300.0f);
    EXPECT_EQ(animCamera().farClipPlane, 300.0f);
    EXPECT_EQ(terrain->basemapDistance, basemapBefore);
}

TEST_F(SettingsTest, LevelsThatAreNotOfferedLeaveLabelsCamerasAndTerrainAlone)
{
    t.store().setInt("Quality", 2);
    t.store().setInt("Resolution", 800);
    openSettings();
    EXPECT_EQ(label("quality"), "");
    EXPECT_EQ(label("resolution"), "");
    // Opening the panel must not replace a stored value it has no button for.
    EXPECT_EQ(saved("Resolution"), 800);

    load("MapNew");
    t.step();
    // A default-constructed terrain supplies the expected number, so the check still holds if the
    // component's defaults are changed.
    const platform::Terrain defaults;
    EXPECT_EQ(farClip("Main Camera"), 600.0f); // as the scene set it
    EXPECT_EQ(widget("Terrain").getComponent<platform::Terrain>()->basemapDistance, defaults.basemapDistance);
}

TEST_F(SettingsTest, ResolutionButtonsSaveAndLabel)
{
    openSettings();
    for (auto [height, text] : {std::pair{506, "506"}, std::pair{720, "720P"}, std::pair{1080, "1080P"}}) {
        click("MenuCanvas/SettingsPanel/Box/Resolution" + std::to_string(height));
        EXPECT_EQ(saved("Resolution"), height);
        EXPECT_EQ(label("resolution"), text);
    }
    click("MenuCanvas/SettingsPanel/Box/SettingsClose");
    EXPECT_FALSE(shown("MenuCanvas/SettingsPanel"));
}

TEST(HtmlColor, ParsesTheTwoLooksAndRefusesNonsense)
{
    platform::Color c;
    ASSERT_TRUE(game::daynightcycle::parseHtmlColor("#DFF7FE", c));
    // Each pair of hex digits is one channel out of 255: DF is 13 * 16 + 15 = 223.
    EXPECT_FLOAT_EQ(c.r, 223 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 247 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 254 / 255.0f);
    ASSERT_TRUE(game::daynightcycle::parseHtmlColor("#050505", c));
    EXPECT_FLOAT_EQ(c.r, 5 / 255.0f);
    const platform::Color before = c;
    // In order: empty, no leading hash, five digits, letters beyond F, seven digits.
    for (const char* bad : {"", "DFF7FE", "#DFF7F", "#GGGGGG", "#DFF7FE0"})
        EXPECT_FALSE(game::daynightcycle::parseHtmlColor(bad, c)) << bad;
    // A refused string must leave the caller's colour as it was, here still the one from
    // "#050505".
    EXPECT_EQ(c, before);
}

TEST_F(SettingsTest, DayAndNightButtonsSwitchTheLookOnTheNextFrame)
{
    load("MapNew");
    t.step();
    // Held by reference so that the checks after each click read the current look, while daySky
    // below keeps the day value for comparison.
    const auto& look = t->renderSettings();
    EXPECT_TRUE(shown("Directional Light"));
    EXPECT_TRUE(shown("HubCanvas/NightButton"));
    EXPECT_FALSE(shown("HubCanvas/DayButton"));
    EXPECT_FLOAT_EQ(look.fogColor.g, 247 / 255.0f);
    const auto daySky = look.skybox;

    click("HubCanvas/NightButton"); // StartDay: the night look
    EXPECT_EQ(saved("daynight"), 3);
    EXPECT_FALSE(shown("Directional Light"));
    EXPECT_TRUE(shown("HubCanvas/DayButton"));
    EXPECT_FALSE(shown("HubCanvas/NightButton"));
    EXPECT_FLOAT_EQ(look.fogColor.r, 5 / 255.0f);
    EXPECT_NE(look.skybox, daySky);
    EXPECT_TRUE(look.night);

    click("HubCanvas/DayButton"); // StartNight: the day look
    EXPECT_EQ(saved("daynight"), 0);
    EXPECT_TRUE(shown("Directional Light"));
    EXPECT_EQ(look.skybox, daySky);
    EXPECT_FALSE(look.night);

    // The look comes from the saved flag: any value but 0 is night, in a new scene too.
    t.store().setInt("daynight", 1);
    load("MapNew");
    t.step();
    EXPECT_FALSE(shown("Directional Light"));
}

} // namespace
} // namespace menus_test
