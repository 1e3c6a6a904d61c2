#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ref.h"
#include "platform/scene/component.h"

namespace platform {

/// A list of handlers, as a button's click or a toggle's value change.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void add(Handler h) { mHandlers.push_back({std::move(h), nullptr}); }
    /// Calls `method` on `target` while it lives; a dead target ends that handler with
    /// MissingReference, which the engine reports.
    template <typename T>
    void add(Ref<T> target, void (T::*method)(Args...))
    {
        mHandlers.push_back({[target, method](Args... args) { (target.require().*method)(args...); }, owner(target)});
    }
    /// Same, for a method that ignores the event's arguments.
    template <typename T>
    void addIgnoringArgs(Ref<T> target, void (T::*method)())
    {
        mHandlers.push_back({[target, method](Args...) { (target.require().*method)(); }, owner(target)});
    }
    void clear() { mHandlers.clear(); }
    std::size_t size() const { return mHandlers.size(); }
    bool empty() const { return mHandlers.empty(); }

    /// Calls each handler in order, each one inside `guard(owner, call)` (the engine's error
    /// boundary), so a handler that throws ends only itself. `owner` is the component the
    /// handler was bound to, or null (a plain function, or a component that is gone).
    template <typename Guard>
    void invokeGuarded(Guard&& guard, Args... args) const
    {
        const auto handlers = mHandlers; // a handler may change the list
        for (const Entry& h : handlers) guard(h.owner.get(), [&] { h.call(args...); });
    }

private:
    struct Entry {
        Handler call;
        Ref<Component> owner;
    };

    template <typename T>
    static Ref<Component> owner(const Ref<T>& target)
    {
        if constexpr (std::is_base_of_v<Component, T>) return target;
        else return nullptr;
    }

    std::vector<Entry> mHandlers;
};

} // namespace platform
