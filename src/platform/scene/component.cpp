/*
 * Connects a component to its owner's scene and to the engine's services. The service accessors
 * walk from the owner through the scene to the engine, so bind() must have run first. Routines go
 * to the engine's scheduler with this component as their owner, which is how they can all be
 * stopped together.
 */
#include "platform/scene/component.h"

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/strings.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return mOwner->transform(); }

void Component::setEnabled(bool enabled)
{
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    // Before bind() there is no owner to report to, so only the flag changes.
    if (mOwner) mOwner->scene().enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const
{
    return mEnabled && mOwner && mOwner->activeInHierarchy() && !mDestroyPending;
}

const std::string& Component::typeName() const
{
    // typeid gives the dynamic type, so a first call from a base class constructor would cache
    // that base's name for good.
    if (mTypeName.empty()) mTypeName = shortTypeName(typeid(*this));
    return mTypeName;
}

Engine& Component::engine() const { return mOwner->scene().engine(); }
Scene& Component::scene() const { return mOwner->scene(); }
Time& Component::time() const { return engine().time(); }
Input& Component::input() const { return engine().input(); }
SavedStore& Component::store() const { return engine().store(); }
SceneManager& Component::scenes() const { return engine().scenes(); }
Physics& Component::physics() const { return engine().physics(); }
AudioSystem& Component::audio() const { return engine().audio(); }
UiSystem& Component::ui() const { return engine().ui(); }
Log& Component::log() const { return engine().log(); }
Screen& Component::screen() const { return engine().screen(); }
Application& Component::app() const { return engine().app(); }

RoutineHandle Component::startRoutine(Routine routine)
{
    // A routine needs a live, active owner; an inactive object cannot start one.
    if (!mOwner->activeInHierarchy() || mDestroyPending) {
        log().warning(format("%s on '%s': routine not started, the object is inactive", typeName().c_str(),
                             mOwner->name().c_str()));
        return {};
    }
    // Only the object's active state was tested above: a disabled component can still start
    // routines.
    return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle& handle)
{
    if (handle) engine().routines().stop(handle);
    // Cleared even if the routine had already ended, so the caller's handle tests false from here
    // on.
    handle = {};
}

void Component::stopAllRoutines() { engine().routines().stopAllOf(*this); }

bool Component::isRunning(RoutineHandle handle) const { return handle && engine().routines().isRunning(handle); }

} // namespace platform
