// Routines whose own steps stop, start or end routines while the scheduler is walking them:
// nothing may be freed while it is still read, and no routine may miss its frame.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/test_engine.h"

using namespace platform;
using testing::ElementsAre;
using testing_support::TestEngine;

namespace {

/// Waits on a predicate that does `sideEffect` when it is first asked, then holds.
class Watcher final : public Component {
public:
    std::function<void(Watcher&)> sideEffect;
    std::vector<std::string>* steps = nullptr;
    RoutineHandle handle;

    void start() override { handle = startRoutine(run()); }
    Routine run()
    {
        // Reads its captures after the side effect: a freed predicate shows.
        co_await until([this] {
            if (sideEffect) sideEffect(*this);
            steps->push_back(gameObject().name() + ": asked");
            return true;
        });
        steps->push_back(gameObject().name() + ": resumed");
    }
};

/// One routine that ends as soon as its predicate holds, and one that waits a frame at a time.
class Quick final : public Component {
public:
    std::vector<std::string>* steps = nullptr;
    void start() override { startRoutine(run()); }
    Routine run()
    {
        co_await until([] { return true; });
        steps->push_back(gameObject().name() + ": ended");
    }
};

class Ticker final : public Component {
public:
    std::vector<std::string>* steps = nullptr;
    void start() override { startRoutine(run()); }
    Routine run()
    {
        for (int i = 0;; ++i) {
            co_await nextFrame();
            steps->push_back("tick " + std::to_string(i));
        }
    }
};

Routine finishAtOnce() { co_return; }

/// Stops another routine when its frame is destroyed (a routine's locals run their destructors then).
struct StopOnExit {
    Component* owner;
    RoutineHandle* other;
    ~StopOnExit() { owner->stopRoutine(*other); }
};

class Guarded final : public Component {
public:
    RoutineHandle first, second;
    void start() override
    {
        first = startRoutine(run(&second));
        second = startRoutine(run(&first));
    }
    Routine run(RoutineHandle* other)
    {
        StopOnExit guard{this, other};
        for (;;) co_await nextFrame();
    }
};

} // namespace

TEST(RoutineLifetime, PredicateThatStopsItsOwnRoutineIsNotReadAfterward)
{
    struct Case {
        const char* name;
        std::function<void(Watcher&)> sideEffect;
    };
    const std::vector<Case> cases = {
        {"stops its handle", [](Watcher& w) { w.stopRoutine(w.handle); }},
        {"stops all of its component", [](Watcher& w) { w.stopAllRoutines(); }},
        {"deactivates its object", [](Watcher& w) { w.gameObject().setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> steps;
        TestEngine t;
        auto& w = t.scene().createObject("w").addComponent<Watcher>();
        w.steps = &steps;
        w.sideEffect = c.sideEffect;
        t.step(3);
        EXPECT_THAT(steps, ElementsAre("w: asked"));
        EXPECT_EQ(t->routines().count(), 0u);
    }
}

TEST(RoutineLifetime, PredicateThatStartsRoutinesLeavesTheWalkWhole)
{
    // An ended routine waits to be collected while a later predicate starts a routine: the walk
    // must neither lose its place nor skip the ticker that comes after.
    std::vector<std::string> steps;
    TestEngine t;
    t.scene().createObject("quick").addComponent<Quick>().steps = &steps;
    auto& w = t.scene().createObject("w").addComponent<Watcher>();
    w.steps = &steps;
    w.sideEffect = [](Watcher& self) {
        for (int i = 0; i < 64; ++i) self.startRoutine(finishAtOnce()); // also grows the entry list
    };
    t.scene().createObject("ticker").addComponent<Ticker>().steps = &steps;
    t.step(2);
    EXPECT_THAT(steps, ElementsAre("quick: ended", "w: asked", "w: resumed", "tick 0"));
    EXPECT_EQ(t->routines().count(), 1u);
}

TEST(RoutineLifetime, FrameDestructorsThatStopRoutinesDoNotCollectTwice)
{
    TestEngine t;
    auto& g = t.scene().createObject("g").addComponent<Guarded>();
    t.step(2);
    ASSERT_EQ(t->routines().count(), 2u);
    g.stopRoutine(g.first); // its guard stops the second one while the first is collected
    EXPECT_EQ(t->routines().count(), 0u);

    auto& h = t.scene().createObject("h").addComponent<Guarded>();
    t.step(2);
    t.scene().destroy(h.gameObject()); // both at once, from the end of the frame
    t.step();
    EXPECT_EQ(t->routines().count(), 0u);
}

TEST(RoutineLifetime, PredicateThatThrowsEndsOnlyItsRoutine)
{
    std::vector<std::string> steps;
    TestEngine t;
    auto& w = t.scene().createObject("w").addComponent<Watcher>();
    w.steps = &steps;
    w.sideEffect = [](Watcher&) { throw std::runtime_error("no answer"); };
    t.scene().createObject("ticker").addComponent<Ticker>().steps = &steps;
    t.step(3);
    EXPECT_TRUE(t.log().contains(LogLevel::Error, "engine error: Watcher on 'w' in routine: no answer"));
    EXPECT_FALSE(w.isRunning(w.handle));
    EXPECT_THAT(steps, ElementsAre("tick 0", "tick 1"));
}

namespace {

template <typename F>
concept Awaitable = requires(F&& f) { platform::until(std::forward<F>(f)); };

struct Label {
    std::string text;
    bool operator()() const { return !text.empty(); }
};

/// The pattern that lost memory: a predicate owning a string, and the routine ending right after.
class Labelled final : public Component {
public:
    bool resumed = false;
    void start() override { startRoutine(run()); }
    Routine run()
    {
        const auto ready = [this, label = gameObject().name() + " is long enough to live on the heap"] {
            return !label.empty() && time().frameCount() >= 3;
        };
        co_await until(ready);
        resumed = true;
    }
};

} // namespace

TEST(RoutineLifetime, PredicatesOwningMemoryAreNamedBeforeTheAwait)
{
    // Made inside the co_await, such a predicate is corrupted by GCC 12: refused at compile time.
    static_assert(!Awaitable<Label>);
    static_assert(Awaitable<Label&> && Awaitable<const Label&>);
    static_assert(Awaitable<decltype([p = static_cast<int*>(nullptr)] { return p == nullptr; })>);
    static_assert(Awaitable<std::function<bool()>&>);

    TestEngine t;
    auto& l = t.scene().createObject("l").addComponent<Labelled>();
    t.step(4);
    EXPECT_TRUE(l.resumed);
    EXPECT_EQ(t->routines().count(), 0u);
}
