/*
 * Covers the menus that save driving aids and control settings, and the level that plays with
 * them. The menu tests click through the map screen and read the store back. The level tests write
 * the store before the level is opened, then check the layout, key hints and steering it produces.
 * Both sides meet only in the stored keys, so a change to how a value is stored has to be made for
 * both.
 */
#include <gtest/gtest.h>

#include "support/scene_lookup.h"
#include "aids/aid_settings.h"
#include "game/control_settings.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"
#include "support/disk_game.h"
#include "support/driving_level.h"
#include "support/temp_dir.h"
#include "vehicle/control_hints.h"

namespace {

using game::Action;
using game::ControlFit;
using platform::Key;
using testing_support::DiskGame;
using testing_support::DrivingLevel;
using testing_support::TempDir;

/// The map screen with its settings, on a store on disk.
struct MapScreen {
    // Must stay above the game: members are built in order, so the folder exists before the game
    // opens it, and destroyed in reverse, so the game is gone before its folder.
    TempDir dir{"velmora-fit"};
    DiskGame game{dir.path()};
    MapScreen() { game.open("MapChoose"); }
    void click(const std::string& name) { game.t.click(testing_support::objectNamed(game.t.scene(), name)); }
    int saved(std::string_view key) { return game.t.store().getInt(key); }
};

TEST(AssistMenusTest, EachAidIsSwitchedOffAndOnByItsToggleAndStaysSo)
{
    MapScreen map;
    map.click("SettingsButton");
    map.click("AidsButton");
    ASSERT_TRUE(testing_support::objectNamed(map.game.t.scene(), "AidsPanel").activeInHierarchy());
    map.click("Aid PARKING SENSORS");
    // The stored flag means off, so an aid that nobody has touched, such as Ghost below, counts as
    // on.
    EXPECT_EQ(map.saved("Aids.SensorsOff"), 1);
    EXPECT_FALSE(game::aids::isOn(map.game.t.store(), game::aids::Aid::Sensors));
    EXPECT_TRUE(game::aids::isOn(map.game.t.store(), game::aids::Aid::Ghost)) << "the others stay on";
    map.click("Aid PARKING SENSORS");
    EXPECT_EQ(map.saved("Aids.SensorsOff"), 0);
    map.click("AidsPanelClose");
    EXPECT_FALSE(testing_support::objectNamed(map.game.t.scene(), "AidsPanel").activeInHierarchy());
}

TEST(AssistMenusTest, TheFitPanelSavesSlidersTheHandAndRebindsKeysWithASwap)
{
    MapScreen map;
    map.click("ControlsButton");
    map.click("FitControlsButton");
    auto& t = map.game.t;
    // A tap at the right end of a slider sets it to the top of its range.
    const auto rect = t->ui().rectOf(testing_support::objectNamed(t.scene(), "TiltSensitivity"));
    // One unit inside the edge, so the tap still lands on the slider.
    t.tap({rect.x + rect.width - 1.0f, rect.y + rect.height * 0.5f});
    EXPECT_EQ(map.saved(ControlFit::kTiltSensitivityKey), ControlFit::kMaxSensitivity);
    EXPECT_EQ(testing_support::objectNamed(t.scene(), "TiltSensitivityValue").getComponent<platform::Text>()->text, "200%");
    const auto dz = t->ui().rectOf(testing_support::objectNamed(t.scene(), "TiltDeadZone"));
    t.tap({dz.x + 1.0f, dz.y + dz.height * 0.5f});
    // Read through load() because the stored number is the percentage plus one: the tilt test
    // below stores 11 for 10 %. That keeps a chosen 0 % apart from a value that was never saved.
    EXPECT_EQ(ControlFit::load(t.store()).tiltDeadZone, 0) << "no dead zone at all is a choice";

    map.click("LeftHanded");
    EXPECT_EQ(map.saved(ControlFit::kLeftHandedKey), 1);

    // STEER LEFT, then J: J steers left. Binding D (steer right's key) to it swaps the two.
    map.click("Key STEER LEFT");
    t->input().setKey(Key::J, true);
    t.step();
    // J is let go and a frame stepped, so that it is not still held when the next key is bound.
    t->input().setKey(Key::J, false);
    t.step();
    EXPECT_EQ(game::KeyBindings::load(t.store()).key(Action::SteerLeft), Key::J);
    EXPECT_NE(testing_support::objectNamed(t.scene(), "Key STEER LEFT").transform().find("Label")->gameObject().getComponent<platform::Text>()->text.find("   J"),
              std::string::npos);
    map.click("Key STEER LEFT");
    t.pressKey(Key::D);
    // Loaded afresh, so this sees what was saved. STEER LEFT held J and took D, and STEER RIGHT,
    // which lost D, got J in return.
    const auto keys = game::KeyBindings::load(t.store());
    EXPECT_EQ(keys.key(Action::SteerLeft), Key::D);
    EXPECT_EQ(keys.key(Action::SteerRight), Key::J);
}

TEST(ControlFitTest, ALevelPlaysWithTheFittedControls)
{
    DrivingLevel level;
    auto& store = level.t.store();
    store.setInt(ControlFit::kLeftHandedKey, 1);
    store.setInt(ControlFit::kTouchScaleKey, 140);
    // bind() writes to the store it is given, so the temporary bindings object can be thrown away.
    game::KeyBindings::load(store).bind(store, Action::SteerLeft, Key::J);
    level.open();
    auto& ui = level.t->ui();
    const float width = ui.rectOf(*level.object("Canvas")).width;
    const auto gas = ui.rectOf(*level.object("Accelerator"));
    EXPECT_LT(gas.center().x, width / 2) << "left-handed: the pedals on the left";
    EXPECT_GT(ui.rectOf(*level.object("SteerLeft")).center().x, width / 2);
    // A pedal is 240 high on a 720 high canvas; at 140 % that is 336, or about 0.467 of the
    // height. Comparing ratios keeps the check free of the screen size.
    EXPECT_NEAR(gas.height / ui.rectOf(*level.object("Canvas")).height, 240.0f * 1.4f / 720.0f, 0.01f) << "140 %";
    EXPECT_GT(ui.rectOf(*level.object("Camera")).center().x, width / 2) << "the top row stays put";

    // J steers left; the hints show the keys once a key has been pressed, the pad's with a pad.
    auto& hints = *level.t.scene().findObjectOfType<game::ControlHints>();
    EXPECT_EQ(hints.shown(), game::ControlHints::Shown::None);
    level.t->input().setKey(Key::J, true);
    level.t.step(2);
    EXPECT_FLOAT_EQ(level.input().SteerInput, -1.0f);
    level.t->input().setKey(Key::J, false);
    level.t.step(2);
    EXPECT_EQ(hints.shown(), game::ControlHints::Shown::Keys);
    EXPECT_EQ(level.object("SteerLeft Hint")->getComponent<platform::Text>()->text, "J");
    EXPECT_EQ(level.object("Accelerator Hint")->getComponent<platform::Text>()->text, "W");
    // Connecting the pad is enough to switch the hints; no pad button has to be pressed.
    level.t->input().setGamepadConnected(true);
    level.t.step();
    EXPECT_EQ(level.object("Accelerator Hint")->getComponent<platform::Text>()->text, "RT");
}

TEST(ControlFitTest, TiltTakesItsNeutralAtTheStartAndOnRecentreWithTheChosenFeel)
{
    DrivingLevel level;
    auto& store = level.t.store();
    store.setInt(ControlFit::kTiltSensitivityKey, 200);
    store.setInt(ControlFit::kTiltDeadZoneKey, 10 + 1); // 10 %
    level.t->input().setAcceleration({0.3f, 0, 0});     // held tipped as the level begins
    level.open(0, 2);
    auto& in = level.input();
    // Steering moves towards its target over time, so each reading waits a few seconds for it to
    // settle.
    level.seconds(3.0);
    EXPECT_NEAR(in.SteerInput, 0.0f, 1e-3f) << "as held at the start is straight ahead";
    EXPECT_TRUE(level.isActive("Recentre"));
    // 0.03 g more at double gain: 0.6 of the range, less the 10 % dead zone, stretched back.
    level.t->input().setAcceleration({0.33f, 0, 0});
    level.seconds(4.0);
    // (0.6 - 0.1) / 0.9 is about 0.556. The division stretches what is left after the dead zone,
    // so full tilt still gives full steering.
    EXPECT_NEAR(in.SteerInput, (0.6f - 0.1f) / 0.9f, 0.01f);
    // 0.005 g from the neutral at the same gain makes 0.1 of the range, which the 10 % dead zone
    // takes away entirely.
    level.t->input().setAcceleration({0.305f, 0, 0}); // inside the dead zone
    level.seconds(4.0);
    EXPECT_NEAR(in.SteerInput, 0.0f, 1e-3f);
    // RECENTRE takes the device as it is held now.
    level.t->input().setAcceleration({0.5f, 0, 0});
    // Measured from the old neutral of 0.3, this tilt is 0.2 g more and far beyond the full range,
    // so a reading of zero can only come from the new neutral.
    level.tap("Recentre");
    level.seconds(4.0);
    EXPECT_NEAR(in.SteerInput, 0.0f, 1e-3f);
    EXPECT_EQ(in.zeroAc, platform::Vec3(0.5f, 0, 0));
}

} // namespace
