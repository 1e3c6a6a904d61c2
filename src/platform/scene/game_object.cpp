/*
 * Keeps an object's components, tag and active state, and reports tag changes, added components
 * and activity changes to the scene. Effective activity is cached per object and recomputed down
 * the tree when a flag or parent changes; pending destruction is marked downwards in the same way.
 * Changes that could alter a component lookup also touch the tree through the transform.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name)
    : mScene(&scene), mName(std::move(name)), mTransform(*this)
{
}

GameObject::~GameObject()
{
    // Components go first (they may still look at the transform in their destructors).
    mComponents.clear();
}

bool GameObject::isGone(const Component& c) { return c.destroyPending(); }

void GameObject::setTag(std::string tag)
{
    if (tag == mTag) return;
    std::string old = std::move(mTag);
    mTag = std::move(tag);
    mScene->tagChanged(*this, old);
}

void GameObject::attach(std::unique_ptr<Component> c, std::uint8_t hooks)
{
    Component& ref = *c;
    // Bound before the scene hears of it, because the component reaches its scene through its
    // owner.
    ref.bind(*this, hooks);
    // Added to an object already on its way out: it goes with the object.
    if (mDestroyPending) ref.markDestroyPending();
    mComponents.push_back(std::move(c));
    mTransform.touchTree();
    mScene->componentAttached(ref);
}

void GameObject::removeComponent(Component& c)
{
    auto it = std::find_if(mComponents.begin(), mComponents.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    // Erasing destroys the component, so c must not be used after this.
    if (it != mComponents.end()) mComponents.erase(it);
    mTransform.touchTree();
}

void GameObject::setActive(bool active)
{
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    refreshActiveInHierarchy();
}

void GameObject::onParentChanged() { refreshActiveInHierarchy(); }

void GameObject::refreshActiveInHierarchy()
{
    const Transform* parent = mTransform.parent();
    // Reads the parent's cached flag, so a parent must be refreshed before its children.
    const bool now = mActiveSelf && (!parent || parent->gameObject().activeInHierarchy());
    if (now != mActiveInHierarchy) {
        // Stored before the scene is told, so code called from there sees the new state.
        mActiveInHierarchy = now;
        mTransform.touchTree();
        mScene->activeChanged(*this);
    }
    // Children are copied: a hook may reparent or create objects while we walk.
    const std::vector<Transform*> children = mTransform.children();
    for (Transform* child : children) child->gameObject().refreshActiveInHierarchy();
}

void GameObject::markDestroyPending()
{
    mDestroyPending = true;
    mTransform.touchTree();
    for (auto& c : mComponents) c->markDestroyPending();
    for (Transform* child : mTransform.children()) child->gameObject().markDestroyPending();
}

} // namespace platform
