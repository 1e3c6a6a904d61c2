#include "platform/routine/scheduler.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/strings.h"
#include "platform/time.h"

namespace platform {

namespace {
// Game time is a sum of frame durations; a wait that ends on a frame boundary must not miss it.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

RoutineScheduler::~RoutineScheduler()
{
    // A frame's destructors may still call in: they find nothing left to walk.
    ++mDepth;
    while (!mEntries.empty()) {
        std::vector<Entry*> entries;
        entries.swap(mEntries);
        for (Entry* e : entries) {
            if (e->handle) e->handle.destroy();
            delete e;
        }
    }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine)
{
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto* e = new Entry{mNextId++, &owner, h};
    mEntries.push_back(e);
    resume(*e);
    const RoutineHandle handle{e->id};
    if (mDepth == 0) collectGarbage();
    return handle;
}

void RoutineScheduler::stop(RoutineHandle handle)
{
    for (Entry* e : mEntries)
        if (e->id == handle.id) e->cancelled = true;
    if (mDepth == 0) collectGarbage();
}

void RoutineScheduler::stopAllOf(const Component& owner)
{
    for (Entry* e : mEntries)
        if (e->owner == &owner) e->cancelled = true;
    if (mDepth == 0) collectGarbage();
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const
{
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [&](const Entry* e) { return e->id == handle.id && !e->cancelled; });
}

void RoutineScheduler::resume(Entry& e)
{
    // Stopped by an earlier step of this walk (or by its own predicate): never runs again.
    if (e.cancelled) return;
    {
        const Inside inside(*this, e);
        e.handle.resume();
    }
    settle(e);
}

bool RoutineScheduler::predicateHolds(Entry& e)
{
    auto& slot = e.handle.promise().wait.predicate;
    if (!slot) return true;
    bool holds = false;
    {
        // Run as part of the routine: whatever it stops or starts, no frame (its own included)
        // is freed until the walk is over. Held here while it runs, put back for the next frame.
        const Inside inside(*this, e);
        std::function<bool()> predicate = std::move(slot);
        try {
            holds = predicate();
        } catch (...) {
            e.handle.promise().exception = std::current_exception();
        }
        slot = std::move(predicate);
    }
    if (e.handle.promise().exception) {
        settle(e);
        return false;
    }
    return holds && !e.cancelled;
}

void RoutineScheduler::settle(Entry& e)
{
    auto& promise = e.handle.promise();
    if (promise.exception) {
        try {
            std::rethrow_exception(promise.exception);
        } catch (const std::exception& ex) {
            mLog.error(format("engine error: %s on '%s' in routine: %s", e.owner->typeName().c_str(),
                              e.owner->gameObject().name().c_str(), ex.what()));
        } catch (...) {
            mLog.error(format("engine error: %s on '%s' in routine: unknown exception",
                              e.owner->typeName().c_str(), e.owner->gameObject().name().c_str()));
        }
        promise.exception = nullptr;
        e.cancelled = true;
    }
    if (e.handle.done()) e.cancelled = true;
    if (!e.cancelled) arm(e);
}

void RoutineScheduler::arm(Entry& e)
{
    const RoutineWait& w = e.handle.promise().wait;
    e.kind = w.kind;
    e.armedFrame = mTime.frameCount();
    if (w.kind == RoutineWait::Kind::Seconds) e.resumeAt = mTime.time() + w.seconds;
    if (w.kind == RoutineWait::Kind::RealSeconds) e.resumeAt = mTime.realtimeSinceStartup() + w.seconds;
}

template <typename Pred>
void RoutineScheduler::resumeWhere(Pred ready)
{
    // Index loop: routines may start routines while we run.
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        Entry* e = mEntries[i];
        if (e->cancelled || e->running || !ready(*e)) continue;
        resume(*e);
    }
    if (mDepth == 0) collectGarbage();
}

void RoutineScheduler::resumeFramePhase()
{
    const std::uint64_t frame = mTime.frameCount();
    const double now = mTime.time();
    const double real = mTime.realtimeSinceStartup();
    resumeWhere([&](Entry& e) {
        if (e.armedFrame >= frame) return false;
        switch (e.kind) {
        case RoutineWait::Kind::Seconds: return now + kTimeEpsilon >= e.resumeAt;
        case RoutineWait::Kind::RealSeconds: return real + kTimeEpsilon >= e.resumeAt;
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::Until: return predicateHolds(e);
        default: return false;
        }
    });
}

void RoutineScheduler::resumeEndOfFrame()
{
    resumeWhere([](Entry& e) { return e.kind == RoutineWait::Kind::EndOfFrame; });
}

void RoutineScheduler::resumeFixedStep()
{
    resumeWhere([](Entry& e) { return e.kind == RoutineWait::Kind::FixedStep; });
}

void RoutineScheduler::collectGarbage()
{
    if (mDepth > 0) return;
    // Take the dead out first: their frames' destructors may stop or start routines, which
    // then only mark or append, and are collected by the next round.
    ++mDepth;
    for (;;) {
        std::vector<Entry*> dead;
        auto live = std::stable_partition(mEntries.begin(), mEntries.end(),
                                          [](const Entry* e) { return !e->cancelled || e->running; });
        dead.assign(live, mEntries.end());
        mEntries.erase(live, mEntries.end());
        if (dead.empty()) break;
        for (Entry* e : dead) {
            e->handle.destroy();
            delete e;
        }
    }
    --mDepth;
}

} // namespace platform
