#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/ref.h"

namespace platform {

/// A list of handlers, as a button's click or a toggle's value change.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void add(Handler h) { mHandlers.push_back(std::move(h)); }
    /// Calls `method` on `target` while it lives; a dead target ends that handler with
    /// MissingReference, which the engine reports.
    template <typename T>
    void add(Ref<T> target, void (T::*method)(Args...))
    {
        mHandlers.push_back([target, method](Args... args) { (target.require().*method)(args...); });
    }
    /// Same, for a method that ignores the event's arguments.
    template <typename T>
    void addIgnoringArgs(Ref<T> target, void (T::*method)())
    {
        mHandlers.push_back([target, method](Args...) { (target.require().*method)(); });
    }
    void clear() { mHandlers.clear(); }
    std::size_t size() const { return mHandlers.size(); }
    bool empty() const { return mHandlers.empty(); }

    /// Calls each handler in order; `guard` wraps each call (the engine's error boundary).
    template <typename Guard>
    void invokeGuarded(Guard&& guard, Args... args) const
    {
        const auto handlers = mHandlers; // a handler may change the list
        for (const Handler& h : handlers) guard([&] { h(args...); });
    }
    void invoke(Args... args) const
    {
        const auto handlers = mHandlers;
        for (const Handler& h : handlers) h(args...);
    }

private:
    std::vector<Handler> mHandlers;
};

} // namespace platform
