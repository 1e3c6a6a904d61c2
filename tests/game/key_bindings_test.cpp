#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/control_settings.h"
#include "platform/store/memory_store.h"

namespace {

using game::Action;
using game::KeyBindings;
using platform::Key;

// Every action keeps a key of its own that does it: Esc and the arrows already do theirs.
void expectEveryActionHasItsOwnKey(const KeyBindings& keys)
{
    std::set<Key> seen;
    for (Action a : game::kActions) {
        const Key k = keys.key(a);
        const auto fixed = game::fixedAction(k);
        EXPECT_TRUE(!fixed || *fixed == a) << game::actionLabel(a) << " is on " << game::keyLabel(k);
        EXPECT_TRUE(seen.insert(k).second) << game::keyLabel(k) << " twice";
    }
}

TEST(KeyBindings, SwapsNeverLeaveAnActionOnAKeyThatDoesSomethingElse)
{
    const struct {
        Action action;
        Key key;
        bool taken;
        Action other;  // the action that had the key
        Key otherGets; // what it has then
    } cases[] = {
        {Action::Pause, Key::C, true, Action::Camera, Key::B}, // Esc would only pause: the camera gets a free key
        {Action::SteerLeft, Key::D, true, Action::SteerRight, Key::A}, // an ordinary swap
        {Action::Horn, Key::J, true, Action::Horn, Key::J},            // a free key, nothing moves
        {Action::Camera, Key::Escape, false, Action::Camera, Key::C},  // Esc stays pause
        {Action::Horn, Key::UpArrow, false, Action::Horn, Key::H},     // an arrow stays driving
        {Action::Drive, Key::UpArrow, true, Action::Drive, Key::UpArrow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(game::actionLabel(c.action)) + " to " + game::keyLabel(c.key));
        auto store = platform::makeMemoryStore({}, "");
        KeyBindings keys = KeyBindings::load(*store);
        EXPECT_EQ(keys.bind(*store, c.action, c.key), c.taken);
        const KeyBindings saved = KeyBindings::load(*store);
        for (Action a : game::kActions) EXPECT_EQ(saved.key(a), keys.key(a)) << "saved as bound";
        EXPECT_EQ(keys.key(c.other), c.otherGets);
        if (c.taken) {
            EXPECT_EQ(keys.key(c.action), c.key);
        }
        expectEveryActionHasItsOwnKey(keys);
    }
}

TEST(KeyBindings, ASaveThatHandedEscToAnotherActionIsMendedOnLoad)
{
    auto store = platform::makeMemoryStore({}, "");
    store->setInt(game::bindingKey(Action::Pause), static_cast<int>(Key::C) + 1);
    store->setInt(game::bindingKey(Action::Camera), static_cast<int>(Key::Escape) + 1);
    const KeyBindings keys = KeyBindings::load(*store);
    EXPECT_EQ(keys.key(Action::Pause), Key::C);
    EXPECT_EQ(keys.key(Action::Camera), Key::B);
    expectEveryActionHasItsOwnKey(keys);
}

} // namespace
