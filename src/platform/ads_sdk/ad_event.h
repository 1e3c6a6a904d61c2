#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ref.h"
#include "platform/scene/component.h"

namespace platform {

class Ad;

/// An ad's event. Handlers bound to a component through a Ref are skipped and dropped once
/// that component is gone: an ad may answer after the scene that asked for it was unloaded.
template <typename Args>
class AdEvent {
public:
    using Handler = std::function<void(Ad& sender, const Args& args)>;

    void subscribe(Handler handler)
    {
        mHandlers.push_back({[h = std::move(handler)](Ad& sender, const Args& args) {
                                 h(sender, args);
                                 return true;
                             },
                             nullptr});
    }

    template <typename T>
    void subscribe(Ref<T> target, void (T::*method)(Ad&, const Args&))
    {
        Ref<Component> owner;
        if constexpr (std::is_base_of_v<Component, T>) owner = target;
        mHandlers.push_back({[target, method](Ad& sender, const Args& args) {
                                 T* t = target.get();
                                 if (!t) return false;
                                 // A component marked for removal is as good as gone.
                                 if constexpr (std::is_base_of_v<Component, T>)
                                     if (t->destroyPending()) return false;
                                 (t->*method)(sender, args);
                                 return true;
                             },
                             owner});
    }

    std::size_t size() const { return mHandlers.size(); }

    /// Calls every live handler in order, each inside `guard(owner, call)` (the engine's error
    /// boundary); `owner` is the component a handler was bound to, or null.
    template <typename Guard>
    void raise(Guard&& guard, Ad& sender, const Args& args)
    {
        auto handlers = mHandlers; // a handler may subscribe more
        std::vector<bool> alive(handlers.size(), true);
        for (std::size_t i = 0; i < handlers.size(); ++i)
            guard(handlers[i].owner.get(), [&] { alive[i] = handlers[i].call(sender, args); });
        // Drop the dead ones (only among those we saw; later subscriptions stay).
        std::vector<Entry> kept;
        for (std::size_t i = 0; i < mHandlers.size(); ++i)
            if (i >= alive.size() || alive[i]) kept.push_back(std::move(mHandlers[i]));
        mHandlers = std::move(kept);
    }

private:
    struct Entry {
        std::function<bool(Ad&, const Args&)> call; // false once its component is gone
        Ref<Component> owner;
    };
    std::vector<Entry> mHandlers;
};

} // namespace platform
