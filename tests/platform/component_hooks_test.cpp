// The engine walks only the components that have a per-frame hook and are active and enabled,
// in scene order, and those walks stay sound while hooks switch, add and destroy components.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/test_engine.h"

using namespace platform;
using testing::ElementsAre;
using testing_support::TestEngine;

namespace {

using Calls = std::vector<std::string>;

/// Records its update and start; runs `onUpdate` / `onStart` when given.
class Actor final : public Component {
public:
    Actor(Calls* c, std::string n) : calls(c), name(std::move(n)) {}
    Calls* calls;
    std::string name;
    std::function<void()> onUpdate, onStart;

    void start() override
    {
        calls->push_back(name + ":start");
        if (onStart) onStart();
    }
    void update() override
    {
        calls->push_back(name + ":update");
        if (onUpdate) onUpdate();
    }
    void onDestroy() override { calls->push_back(name + ":onDestroy"); }
};

/// No per-frame hook at all.
class Still final : public Component {};

/// Only a late step, inherited from a base that has it.
class LateBase : public Component {
public:
    void lateUpdate() override {}
};
class LateChild final : public LateBase {};

/// Contact handlers, one of them from a base.
class EnterBase : public Component {
public:
    void onTriggerEnter(Collider&) override {}
};
class Sensor final : public EnterBase {
public:
    void onTriggerStay(Collider&) override {}
    void onCollisionEnter(const Collision&) override {}
};

} // namespace

TEST(ComponentHooks, AClassHasTheHooksItOrAnyBaseOverrides)
{
    static_assert(hooksOf<Still>() == 0);
    static_assert(hooksOf<LateChild>() == kLateUpdateHook);
    static_assert(hooksOf<Actor>() == kUpdateHook);
    static_assert(hooksOf<Sensor>() == (kTriggerEnterHook | kTriggerStayHook | kCollisionEnterHook));
    TestEngine t;
    auto& sensor = t.scene().createObject("sensor").addComponent<Sensor>();
    EXPECT_TRUE(sensor.has(kTriggerEnterHook));
    EXPECT_FALSE(sensor.has(kTriggerExitHook));
    EXPECT_FALSE(sensor.has(kUpdateHook));
}

TEST(ComponentHooks, OnlyActiveEnabledComponentsWithTheHookAreWalked)
{
    Calls calls; // outlives the engine, whose teardown still reports
    TestEngine t;
    for (int i = 0; i < 20; ++i) t.scene().createObject("still").addComponent<Still>();
    auto& late = t.scene().createObject("late").addComponent<LateChild>();
    auto& hidden = t.scene().createObject("hidden");
    hidden.setActive(false);
    hidden.addComponent<Actor>(&calls, "hidden");
    auto& off = t.scene().createObject("off").addComponent<Actor>(&calls, "off");
    off.setEnabled(false);
    t.scene().createObject("on").addComponent<Actor>(&calls, "on");
    t.step();
    EXPECT_EQ(t.scene().withHook(kUpdateHook).size(), 1u) << "only the active, enabled actor";
    EXPECT_EQ(t.scene().withHook(kFixedUpdateHook).size(), 0u);
    EXPECT_EQ(t.scene().withHook(kLateUpdateHook).size(), 1u) << "an inherited hook counts";
    EXPECT_TRUE(t.scene().withHook(kLateUpdateHook).contains(late));

    hidden.setActive(true);
    off.setEnabled(true);
    EXPECT_EQ(t.scene().withHook(kUpdateHook).size(), 3u);
    calls.clear();
    t.step();
    EXPECT_THAT(calls, ElementsAre("hidden:start", "off:start", "hidden:update", "off:update", "on:update"))
        << "starts and updates in the order the components came into the scene";
    hidden.setActive(false);
    t.scene().destroy(off.gameObject());
    t.step();
    EXPECT_EQ(t.scene().withHook(kUpdateHook).size(), 1u);
}

TEST(ComponentHooks, AWalkFollowsChangesMadeByTheHooksItRuns)
{
    Calls calls; // outlives the engine, whose teardown still reports
    TestEngine t;
    auto make = [&](const char* name) -> Actor& { return t.scene().createObject(name).addComponent<Actor>(&calls, name); };
    Actor& a = make("a");
    Actor& b = make("b");
    Actor& c = make("c");
    Actor& d = make("d");
    Actor& e = make("e");
    t.step();
    // b turns a off and on again (already walked: not again this frame), turns d off (skipped),
    // brings e back (later: walked), and adds f (not started: waits for the next frame).
    e.setEnabled(false);
    b.onUpdate = [&] {
        a.setEnabled(false);
        a.setEnabled(true);
        d.setEnabled(false);
        e.setEnabled(true);
        t.scene().createObject("f").addComponent<Actor>(&calls, "f");
        b.onUpdate = nullptr;
    };
    // c destroys itself: it is skipped from then on and goes at the end of the frame.
    c.onUpdate = [&] { t.scene().destroy(c); };
    calls.clear();
    t.step();
    EXPECT_THAT(calls, ElementsAre("a:update", "b:update", "c:update", "e:update", "c:onDestroy"));
    calls.clear();
    t.step();
    EXPECT_THAT(calls, ElementsAre("f:start", "a:update", "b:update", "e:update", "f:update"));
}

TEST(ComponentHooks, ComponentsReadiedByAStartStartInSceneOrder)
{
    Calls calls; // outlives the engine, whose teardown still reports
    TestEngine t;
    auto& early = t.scene().createObject("early").addComponent<Actor>(&calls, "early");
    early.setEnabled(false);
    auto& middle = t.scene().createObject("middle").addComponent<Actor>(&calls, "middle");
    auto& late = t.scene().createObject("late").addComponent<Actor>(&calls, "late");
    late.setEnabled(false);
    middle.onStart = [&] {
        early.setEnabled(true); // behind the walk: next frame
        late.setEnabled(true);  // ahead of it: this frame
    };
    t.step();
    EXPECT_THAT(calls, ElementsAre("middle:start", "late:start", "middle:update", "late:update"));
    calls.clear();
    t.step();
    EXPECT_THAT(calls, ElementsAre("early:start", "early:update", "middle:update", "late:update"));
}

TEST(ComponentHooks, AComponentAddedToAnObjectOnItsWayOutGoesWithIt)
{
    Calls calls; // outlives the engine, whose teardown still reports
    TestEngine t;
    auto& doomed = t.scene().createObject("doomed");
    t.scene().destroy(doomed);
    doomed.addComponent<Actor>(&calls, "late");
    t.step();
    EXPECT_THAT(calls, ElementsAre("late:onDestroy")) << "destroyed with its object, never started";
    EXPECT_TRUE(t.scene().components().empty());
    t.step(3); // nothing left pointing at it
    EXPECT_EQ(t.scene().withHook(kUpdateHook).size(), 0u);
}
