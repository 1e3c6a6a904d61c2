// The back gesture and the phone's settings in the game's own menu scenes.
#include <filesystem>

#include "menu_fixture.h"
#include "menus/back_gesture.h"
#include "platform/store/saved_store.h"
#include "scenes/device_conventions.h"

namespace {

class DeviceMenusTest : public menus_test::MenuTest {
protected:
    // The after-build hook has to be set before a test loads a scene, since it adds the device
    // objects as the scene is built.
    DeviceMenusTest()
    {
        t->scenes().setAfterBuild(scenes::addDeviceConventions);
        pastFirstRun();
    }
    void back(int frames = 3)
    {
        t->device().pressBack();
        t.step(frames);
    }
    int leaves = 0;
};

TEST_F(DeviceMenusTest, BackClosesThePanelInFrontThenGoesBackAndOnlyASecondBackAtTheRootLeaves)
{
    platform::Device::Hooks hooks;
    // Counts the requests to leave instead of ending anything, so the test can carry on and check
    // how many came.
    hooks.leave = [this] { ++leaves; };
    t->device().setHooks(hooks);
    load("MapNew");
    back();
    // Going back may take a while, so this polls for up to 300 frames; on a timeout the check
    // below names the scene it stuck in.
    for (int i = 0; i < 300 && t.scene().name() != "MapChoose"; ++i) t.step();
    EXPECT_EQ(t.scene().name(), "MapChoose") << "BACK of the map";
    t.step(2);
    click("MenuCanvas/MainMenu/SettingsButton");
    ASSERT_TRUE(shown("MenuCanvas/SettingsPanel"));
    click("MenuCanvas/SettingsPanel/Box/AidsButton");
    ASSERT_TRUE(shown("MenuCanvas/AidsPanel"));
    back();
    EXPECT_FALSE(shown("MenuCanvas/AidsPanel")) << "the panel in front goes first";
    EXPECT_TRUE(shown("MenuCanvas/SettingsPanel"));
    back();
    EXPECT_FALSE(shown("MenuCanvas/SettingsPanel"));

    // Nothing to go back to: a word first, and only a second back soon after leaves.
    back();
    EXPECT_TRUE(shown("DeviceCanvas/LeaveHint"));
    EXPECT_EQ(leaves, 0);
    // Half a second past the window, so the next back counts as a first one again.
    t.seconds(game::BackGesture::kLeaveWindowSeconds + 0.5);
    EXPECT_FALSE(shown("DeviceCanvas/LeaveHint"));
    back();
    EXPECT_EQ(leaves, 0) << "the window had passed: this back only warns again";
    // Only three frames after the last back, so still inside the window.
    back();
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(t.scene().name(), "MapChoose");
}

TEST_F(DeviceMenusTest, APhoneGetsItsSettingsPanelAndADesktopKeepsItsSettings)
{
    load("MapChoose");
    EXPECT_EQ(t.scene().find("MenuCanvas/SettingsPanel/Box/DeviceButton"), nullptr);
    // Searching inactive objects too proves that the panel was not built, rather than merely
    // hidden.
    EXPECT_EQ(t.scene().findIncludingInactive("DevicePanel"), nullptr);

    platform::Device::Hooks hooks;
    // An empty function is enough, as having the hook is what brings the device settings. The
    // scene is then loaded again because they are added during its build.
    hooks.vibrate = [](int) {};
    t->device().setHooks(hooks);
    load("MapChoose");
    click("MenuCanvas/MainMenu/SettingsButton");
    click("MenuCanvas/SettingsPanel/Box/DeviceButton");
    ASSERT_TRUE(shown("MenuCanvas/DevicePanel"));
    EXPECT_FALSE(shown("MenuCanvas/DevicePanel/Box/ExportButton")) << "no files on this device";
    click("MenuCanvas/DevicePanel/Box/Vibration");
    // The key stores the off state, so 1 means vibration is now off.
    EXPECT_EQ(saved("Phone.VibrationOff"), 1);
    t->device().setStorageNotice("THE BROWSER MAY CLEAR SAVED PROGRESS WHEN SPACE RUNS LOW");
    // The panel is already open when the notice arrives; one frame must be enough to show it.
    t.step();
    EXPECT_EQ(t.scene().find("MenuCanvas/DevicePanel/Box/StorageNotice")->getComponent<platform::Text>()->text,
              "THE BROWSER MAY CLEAR SAVED PROGRESS WHEN SPACE RUNS LOW");
}

} // namespace
