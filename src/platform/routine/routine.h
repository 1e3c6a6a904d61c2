#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, FixedStep, Until };
    Kind kind = Kind::None;
    double seconds = 0.0;
    std::function<bool()> predicate;
};

/// A timed routine: a C++20 coroutine that waits on the game clock between its steps.
/// Start it with Component::startRoutine; it then belongs to that component.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            if (mHandle) mHandle.destroy();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (mHandle) mHandle.destroy();
    }

    /// Hands the coroutine frame over to the scheduler.
    Handle release() { return std::exchange(mHandle, {}); }

private:
    Handle mHandle;
};

/// Names a started routine; empty (0) when none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaitable {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits `seconds` of scaled game time; stands still while the time scale is 0.
inline detail::WaitAwaitable wait(double seconds) { return {{RoutineWait::Kind::Seconds, seconds, {}}}; }
/// Waits `seconds` of unscaled time (runs on while the game is paused).
inline detail::WaitAwaitable waitRealtime(double seconds) { return {{RoutineWait::Kind::RealSeconds, seconds, {}}}; }
/// Resumes in the next frame, after the per-frame step.
inline detail::WaitAwaitable nextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0, {}}}; }
/// Resumes at the end of this frame, after rendering.
inline detail::WaitAwaitable endOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0.0, {}}}; }
/// Resumes after the next physics step.
inline detail::WaitAwaitable nextFixedStep() { return {{RoutineWait::Kind::FixedStep, 0.0, {}}}; }
/// Resumes in the first frame in which `predicate` holds (checked after the per-frame step).
/// A predicate written inside the co_await may capture only plain values (this, pointers,
/// references, numbers): GCC 12 moves the temporaries of a co_await bit by bit, which corrupts
/// one that owns memory (a captured std::string is later freed at a wrong address). Name such a
/// predicate first and await `until(name)`.
template <typename F>
    requires std::is_invocable_r_v<bool, F&> &&
             (std::is_lvalue_reference_v<F> || std::is_trivially_copyable_v<std::remove_cvref_t<F>>)
detail::WaitAwaitable until(F&& predicate)
{
    return {{RoutineWait::Kind::Until, 0.0, std::function<bool()>(std::forward<F>(predicate))}};
}

} // namespace platform
