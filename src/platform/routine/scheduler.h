#pragma once

#include <cstdint>
#include <vector>

#include "platform/routine/routine.h"

namespace platform {

class Component;
class Log;
class Time;

/// Runs every started routine. Owned by the Engine; routines belong to components and die with
/// them or when their object goes inactive.
class RoutineScheduler {
public:
    RoutineScheduler(Time& time, Log& log) : mTime(time), mLog(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAllOf(const Component& owner);
    bool isRunning(RoutineHandle handle) const;
    std::size_t count() const { return mEntries.size(); }

    /// Resumes routines waiting on time, a frame or a predicate (the per-frame phase).
    void resumeFramePhase();
    void resumeEndOfFrame();
    void resumeFixedStep();

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        RoutineWait::Kind kind = RoutineWait::Kind::None;
        double resumeAt = 0.0;
        std::uint64_t armedFrame = 0;
        bool cancelled = false;
        bool running = false;
    };

    /// Marks the scheduler busy while a routine (or its predicate) runs: nothing is collected
    /// until every step it is inside of has returned.
    struct Inside {
        Inside(RoutineScheduler& s, Entry& e) : scheduler(s), entry(e)
        {
            ++scheduler.mDepth;
            entry.running = true;
        }
        ~Inside()
        {
            entry.running = false;
            --scheduler.mDepth;
        }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;
        RoutineScheduler& scheduler;
        Entry& entry;
    };

    void resume(Entry& e);
    bool predicateHolds(Entry& e);
    /// After a step: logs its exception, ends it when done, else waits on what it awaits.
    void settle(Entry& e);
    void arm(Entry& e);
    void collectGarbage();
    template <typename Pred>
    void resumeWhere(Pred ready);

    Time& mTime;
    Log& mLog;
    std::vector<Entry*> mEntries;
    std::uint64_t mNextId = 1;
    int mDepth = 0;
};

} // namespace platform
