#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/strings.h"

namespace platform {

/// Thrown when a null or dangling Ref is dereferenced. Only the engine catches it, at the hook
/// boundary, where it ends the current step with an engine error.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

/// Liveness token shared between an engine object and every Ref to it.
struct Liveness {
    bool alive = true;
};

/// Base of everything a Ref can point at (game objects and components).
class Object {
public:
    Object() : mLiveness(std::make_shared<Liveness>()) {}
    virtual ~Object() { mLiveness->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Liveness>& liveness() const { return mLiveness; }

private:
    std::shared_ptr<Liveness> mLiveness;
};

/// Non-owning reference to an engine object or component. Reads as null once the target is
/// destroyed; dereferencing null throws MissingReference.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { reset(other.get()); }

    void reset(T* target = nullptr)
    {
        mTarget = target;
        mLiveness = target ? static_cast<const Object*>(target)->liveness() : nullptr;
    }

    T* get() const { return (mLiveness && mLiveness->alive) ? mTarget : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool isNull() const { return get() == nullptr; }
    /// True when it was set to a target that has since been destroyed (not when never set).
    bool expired() const { return mLiveness && !mLiveness->alive; }

    T& operator*() const { return require(); }
    T* operator->() const { return &require(); }
    T& require() const
    {
        T* t = get();
        if (!t) throw MissingReference("missing reference to " + shortTypeName(typeid(T)));
        return *t;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* mTarget = nullptr;
    std::shared_ptr<Liveness> mLiveness;
};

} // namespace platform
