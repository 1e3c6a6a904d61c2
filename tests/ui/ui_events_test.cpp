#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/ui/widgets.h"
#include "progress/parking_manager.h"
#include "scenes/ui_builders.h"
#include "support/test_engine.h"

namespace {

using platform::LogLevel;
using platform::Ref;

/// A handler whose component lost what it points at: the commonest way a handler throws.
struct Dangling final : platform::Component {
    Ref<game::ParkingManager> manager;
    void Fire() { manager->CollisionCount += 1; }
};

struct Counting final : platform::Component {
    int calls = 0;
    void Hit() { ++calls; }
    void Set(bool) { ++calls; }
};

// Each handler of a widget runs on its own: one that throws leaves the others their turn, and
// its log line names the handler's component and object, then the widget's.
TEST(UiEvents, AThrowingHandlerSkipsNoneOfTheOthersAndIsNamed)
{
    testing_support::TestEngine e;
    platform::Scene& s = e.scene();
    platform::GameObject& canvas = scenes::ui::canvas(s, "Canvas");
    platform::Button& confirm = scenes::ui::button(canvas, "Confirm", "GO", scenes::ui::fill(), {1, 1, 1, 1}, 20);
    platform::GameObject& handlers = s.createObject("Handlers");
    Ref<Dangling> dangling(handlers.addComponent<Dangling>());
    Ref<Counting> counting(handlers.addComponent<Counting>());
    confirm.onClick.add(dangling, &Dangling::Fire);
    confirm.onClick.add([] { throw std::runtime_error("no level"); });
    confirm.onClick.add(counting, &Counting::Hit);
    auto& toggle = s.createObject("Night").addComponent<platform::Toggle>();
    toggle.onValueChanged.addIgnoringArgs(dangling, &Dangling::Fire);
    toggle.onValueChanged.add(counting, &Counting::Set);
    e.step();

    e.click(confirm.gameObject());
    EXPECT_EQ(counting->calls, 1) << "the handler after the throwing ones ran";
    EXPECT_TRUE(e.log().contains(
        LogLevel::Error, "engine error: Dangling on 'Handlers' in onClick of Button on 'Confirm': missing reference to ParkingManager"));
    EXPECT_TRUE(e.log().contains(LogLevel::Error, "engine error: Button on 'Confirm' in onClick: no level"));

    toggle.setIsOn(!toggle.isOn()); // from code, as a panel restoring a saved choice does
    EXPECT_EQ(counting->calls, 2);
    EXPECT_TRUE(e.log().contains(LogLevel::Error, "engine error: Dangling on 'Handlers' in onValueChanged of Toggle on 'Night'"));
}

} // namespace
