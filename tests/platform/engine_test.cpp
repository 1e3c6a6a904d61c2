/*
 * Steps an engine by hand and checks the order of component hooks, the timing of routines,
 * references to destroyed objects, scene loading, prefabs and transforms. Small components defined
 * here act as instruments: one writes tagged hook names into a list owned by the test, others run
 * routines or use a reference that goes stale. Each test arranges objects through the scene,
 * advances a chosen number of frames and compares what was recorded. Frame counts are therefore
 * part of the expectations, and adding or dropping a step shifts the results.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/test_engine.h"

using namespace platform;
using testing::ElementsAre;
using testing_support::TestEngine;

namespace {

/// Records every hook it receives into a shared list.
class Probe final : public Component {
public:
    // Both arguments have defaults so that a test can add a bare probe and fill in the fields
    // later; until the list is set, hooks are dropped silently.
    explicit Probe(std::vector<std::string>* c = nullptr, std::string tag = "p") : calls(c), tagName(std::move(tag)) {}
    std::vector<std::string>* calls;
    std::string tagName;

    void awake() override { record("awake"); }
    void onEnable() override { record("onEnable"); }
    void onDisable() override { record("onDisable"); }
    void start() override { record("start"); }
    void update() override { record("update"); }
    void fixedUpdate() override { record("fixed"); }
    void lateUpdate() override { record("late"); }
    void onDestroy() override { record("onDestroy"); }

private:
    // Entries read tag, colon, hook, such as "p:awake", which lets several probes share one list
    // and still be told apart.
    void record(const char* hook)
    {
        if (calls) calls->push_back(tagName + ":" + hook);
    }
};

class Waiter final : public Component {
public:
    std::vector<std::string> steps;
    // Kept so that tests can ask isRunning() about this one routine.
    RoutineHandle handle;

    void start() override { handle = startRoutine(run()); }
    // Passes through three kinds of suspension in turn: game time, a single frame, then a
    // condition. The last entry in steps tells how far it has come.
    Routine run()
    {
        steps.push_back("begin");
        co_await wait(1.0);
        steps.push_back("after 1s");
        co_await nextFrame();
        steps.push_back("next frame");
        // The condition reads the member through this, so a test releases the routine by setting
        // ready from outside.
        co_await until([this] { return ready; });
        steps.push_back("until");
    }
    bool ready = false;
};

class Thrower final : public Component {
public:
    Ref<GameObject> target;
    int updates = 0;
    void update() override
    {
        // Counted before the reference is used, so an update that throws is included in the total.
        ++updates;
        target->setActive(false); // throws when target is gone
    }
};

class FailingRoutine final : public Component {
public:
    // Stays false, because the throw in run() comes before the assignment.
    bool after = false;
    void start() override { startRoutine(run()); }
    Routine run()
    {
        // Suspending first makes the exception surface when the engine resumes the routine, not
        // inside the startRoutine() call.
        co_await nextFrame();
        throw std::runtime_error("boom");
        after = true;
    }
};

} // namespace

TEST(Engine, FrameRunsHooksInOrder)
{
    std::vector<std::string> calls; // outlives the engine, whose teardown still reports
    TestEngine t;
    auto& go = t.scene().createObject("probe");
    go.addComponent<Probe>(&calls);
    // Created outside a scene build: woken at once.
    EXPECT_THAT(calls, ElementsAre("p:awake", "p:onEnable"));
    // Emptied before each phase so that the next comparison sees just the hooks of that phase.
    calls.clear();
    t->step(0.02); // one fixed step exactly
    EXPECT_THAT(calls, ElementsAre("p:start", "p:fixed", "p:update", "p:late"));
    calls.clear();
    t.scene().destroy(go);
    // Neither update nor late appears in the expected list, so an object marked for destruction
    // gets no more frame hooks.
    t->step(0.01); // no fixed step in this frame
    EXPECT_THAT(calls, ElementsAre("p:onDisable", "p:onDestroy"));
}

TEST(Engine, FixedStepsFollowScaledTime)
{
    std::vector<std::string> calls; // outlives the engine, whose teardown still reports
    TestEngine t;
    // Awake and onEnable fire inside addComponent(), while the list is still null, so they are not
    // recorded.
    t.scene().createObject("probe").addComponent<Probe>().calls = &calls;
    t.step(60); // one second at 1/60 s: 50 fixed steps
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p:fixed"), 50);
    calls.clear();
    // At scale zero no scaled time builds up for fixed steps, yet update still runs once per
    // frame.
    t->time().setTimeScale(0.0f);
    t.step(60);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p:fixed"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p:update"), 60);
}

TEST(Engine, DeactivationDisablesChildrenAndStopsRoutines)
{
    std::vector<std::string> calls; // outlives the engine, whose teardown still reports
    TestEngine t;
    auto& parent = t.scene().createObject("parent");
    auto& child = t.scene().createObject("child", &parent);
    auto& probe = child.addComponent<Probe>();
    probe.calls = &calls;
    auto& waiter = child.addComponent<Waiter>();
    // The first frame runs start(), which launches the routine and fills the handle.
    t.step();
    EXPECT_TRUE(waiter.isRunning(waiter.handle));
    calls.clear();
    // Just the parent is switched off; the child turns inactive through the hierarchy, and its
    // hooks and routines react within this call, with no step needed.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_THAT(calls, ElementsAre("p:onDisable"));
    EXPECT_FALSE(waiter.isRunning(waiter.handle));
    // Two seconds of frames, twice the routine's wait, would have revealed a routine that was
    // still counting.
    t.step(120);
    EXPECT_THAT(waiter.steps, ElementsAre("begin"));
    // The list was not cleared, so the earlier onDisable is still in front. Enabling again does
    // not repeat awake.
    parent.setActive(true);
    EXPECT_THAT(calls, ElementsAre("p:onDisable", "p:onEnable"));
}

TEST(Routines, WaitUsesGameTimeAndStandsStillAtTimeScaleZero)
{
    TestEngine t;
    auto& w = t.scene().createObject("w").addComponent<Waiter>();
    t.step(); // start
    EXPECT_THAT(w.steps, ElementsAre("begin"));
    // Half of the one-second wait. With the 29 frames and the single frame after the pause it
    // makes 60 frames of 1/60 s, so the wait ends on exactly the last of them.
    t.step(30);
    t->time().setTimeScale(0.0f);
    t.step(600); // ten seconds paused
    EXPECT_THAT(w.steps, ElementsAre("begin"));
    t->time().setTimeScale(1.0f);
    t.step(29);
    EXPECT_THAT(w.steps, ElementsAre("begin"));
    t.step(1);
    EXPECT_THAT(w.steps, ElementsAre("begin", "after 1s"));
    t.step(1);
    EXPECT_THAT(w.steps, ElementsAre("begin", "after 1s", "next frame"));
    // With ready still false the condition holds the routine back however many frames pass.
    t.step(5);
    EXPECT_EQ(w.steps.size(), 3u);
    w.ready = true;
    t.step(1);
    EXPECT_EQ(w.steps.back(), "until");
}

TEST(Routines, ExceptionEndsOnlyThatRoutine)
{
    TestEngine t;
    auto& f = t.scene().createObject("f").addComponent<FailingRoutine>();
    auto& w = t.scene().createObject("w").addComponent<Waiter>();
    // The first frame starts both routines and a later one throws. Three frames are far less than
    // the one second the other routine waits, so it must still be running.
    t.step(3);
    EXPECT_FALSE(f.after);
    EXPECT_TRUE(t.log().contains(LogLevel::Error, "engine error: FailingRoutine on 'f' in routine: boom"));
    EXPECT_TRUE(w.isRunning(w.handle));
}

TEST(Refs, ReadNullAfterDestroyAndEndTheStepWithAnEngineError)
{
    TestEngine t;
    auto& target = t.scene().createObject("target");
    auto& thrower = t.scene().createObject("thrower").addComponent<Thrower>();
    thrower.target = target;
    Ref<GameObject> ref = target;
    t.step();
    EXPECT_TRUE(ref);
    t.scene().destroy(target);
    EXPECT_TRUE(ref); // removal waits for the end of the frame
    t.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    t.step();
    // One update ran with the target alive, one while it awaited removal, and one after it was
    // gone, which is the one that threw.
    EXPECT_EQ(thrower.updates, 3);
    EXPECT_TRUE(t.log().contains(LogLevel::Error, "engine error: Thrower on 'thrower' in update: missing reference"));
    EXPECT_THROW(ref->name(), MissingReference);
}

TEST(Scenes, LoadAtNextFrameKeepsPersistentObjectsAndRejectsUnknownNames)
{
    TestEngine t;
    int builds = 0;
    t->scenes().registerScene("A", [&](Scene& s) {
        ++builds;
        s.createObject("fromA");
    });
    t->scenes().registerScene("B", [&](Scene& s) { s.createObject("fromB"); });
    t->scenes().loadScene("A");
    // Loading is only requested here; the switch happens in the next step.
    EXPECT_EQ(t->scenes().activeSceneName(), "");
    t.step();
    EXPECT_EQ(t->scenes().activeSceneName(), "A");
    auto& keeper = t.scene().createObject("keeper");
    t.scene().dontDestroyOnLoad(keeper);
    Ref<GameObject> fromA = t.scene().find("fromA");
    ASSERT_TRUE(fromA);

    // An unknown name is reported at once, without a step, and does not stop the later request for
    // B.
    t->scenes().loadScene("Nowhere");
    EXPECT_TRUE(t.log().contains(LogLevel::Error, "scene 'Nowhere' is not a scene of this game"));
    t->scenes().loadScene("B");
    t.step();
    EXPECT_EQ(t->scenes().activeSceneName(), "B");
    EXPECT_FALSE(fromA);
    EXPECT_NE(t.scene().find("keeper"), nullptr);
    EXPECT_NE(t.scene().find("fromB"), nullptr);

    t->scenes().reloadActive();
    t.step();
    // The counter belongs to A's builder, so it stays at 1 when the reload runs B's builder again.
    EXPECT_EQ(builds, 1);
    EXPECT_NE(t.scene().find("fromB"), nullptr);
}

// Waking waits until the builder has returned. If awake ran inside addComponent() here, the list
// would still be null and the entries would be lost.
TEST(Scenes, BuilderFieldsAreSetBeforeAwakeAndInstantiateWakesTheCopy)
{
    std::vector<std::string> calls; // outlives the engine, whose teardown still reports
    TestEngine t;
    t->scenes().registerScene("S", [&](Scene& s) {
        auto& probe = s.createObject("a").addComponent<Probe>();
        probe.calls = &calls; // set after addComponent, as scene data is
        probe.tagName = "a";
        auto& hidden = s.createObject("hidden");
        // Inactive before the probe is added, so neither of its hooks runs until the object is
        // switched on at the end of the test.
        hidden.setActive(false);
        auto& h = hidden.addComponent<Probe>();
        h.calls = &calls;
        h.tagName = "h";
    });
    t->scenes().loadNow("S");
    EXPECT_THAT(calls, ElementsAre("a:awake", "a:onEnable"));

    Prefab prefab{"thing", [&](Scene& s) -> GameObject& {
                      auto& root = s.createObject("thing");
                      auto& p = root.addComponent<Probe>();
                      p.calls = &calls;
                      p.tagName = "copy";
                      return root;
                  }};
    calls.clear();
    // The copy is built, placed and woken before the call returns, with the fields set by the
    // prefab's builder already in place. A heading of 90 turns forward from +z to +x.
    GameObject& copy = t.scene().instantiate(prefab, {1, 2, 3}, quatFromEuler({0, 90, 0}));
    EXPECT_THAT(calls, ElementsAre("copy:awake", "copy:onEnable"));
    EXPECT_NEAR(copy.transform().position().y, 2.0f, 1e-6f);
    EXPECT_NEAR(copy.transform().forward().x, 1.0f, 1e-5f);

    calls.clear();
    t.scene().find("a"); // still there
    GameObject* hidden = nullptr;
    // The object list includes inactive objects, so the hidden one can be found here.
    for (const auto& go : t.scene().objects())
        if (go->name() == "hidden") hidden = go.get();
    ASSERT_NE(hidden, nullptr);
    hidden->setActive(true);
    EXPECT_THAT(calls, ElementsAre("h:awake", "h:onEnable"));
}

TEST(Transforms, EulerConventionAndHierarchy)
{
    TestEngine t;
    auto& parent = t.scene().createObject("parent");
    auto& child = t.scene().createObject("child", &parent);
    child.transform().setLocalPosition({0, 0, 2});
    parent.transform().setEulerAngles({0, 90, 0});
    // Heading 90 faces +x.
    EXPECT_NEAR(child.transform().position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(child.transform().position().z, 0.0f, 1e-5f);
    // Positive pitch looks down.
    parent.transform().setEulerAngles({30, 0, 0});
    // A pitch of 30 gives a forward y of -sin(30) = -0.5, just under the limit.
    EXPECT_LT(parent.transform().forward().y, -0.49f);
    // Three different non-zero angles make a swapped axis or a wrong rotation order show up in the
    // round trip.
    const Vec3 e = eulerFromQuat(quatFromEuler({20, 130, 10}));
    EXPECT_NEAR(e.x, 20, 1e-3f);
    EXPECT_NEAR(e.y, 130, 1e-3f);
    EXPECT_NEAR(e.z, 10, 1e-3f);
    child.transform().setParent(nullptr, true);
    parent.transform().lookAt({5, 0, 0});
    EXPECT_NEAR(parent.transform().eulerAngles().y, 90.0f, 1e-3f);
}
