/*
 * Owns the game objects and drives their components through waking, enabling, starting and
 * destruction. An attached component gets its scene order, is woken at once or queued while waking
 * is suspended, and joins the frame lists and the start queue when its enable is delivered.
 * Destruction only marks things; flushDestroyed() later runs the closing hooks, drops the raw
 * pointers held in the side lists, and then frees the objects. State flags are set before each
 * hook runs, because a hook may call back into the scene.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <cassert>

#include "platform/engine.h"

namespace platform {

Scene::Scene(Engine& engine) : mEngine(engine) {}

Scene::~Scene()
{
    // Children before parents so that no transform outlives its hierarchy bookkeeping.
    while (!mObjects.empty()) mObjects.pop_back();
}

GameObject& Scene::createObject(std::string name, GameObject* parent)
{
    mObjects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *mObjects.back();
    go.setSceneOrder(++mLastObjectOrder);
    if (parent) go.transform().setParent(&parent->transform(), false);
    return go;
}

GameObject& Scene::instantiate(const Prefab& prefab, Vec3 position, Quat rotation)
{
    return instantiate(prefab, position, rotation, nullptr);
}

GameObject& Scene::instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent)
{
    // Components built here queue up instead of waking at once, so their awake() sees the final
    // parent, position and rotation.
    suspendWaking();
    GameObject& root = prefab.build(*this);
    if (parent) root.transform().setParent(&parent->transform(), false);
    // These are world values, so the parent must be set first: under an unrotated, unscaled parent
    // at x = 10, position x = 12 is stored as local x = 2.
    root.transform().setPositionAndRotation(position, rotation);
    resumeWaking();
    return root;
}

GameObject* Scene::find(std::string_view name) const
{
    const auto slash = name.find('/');
    if (slash != std::string_view::npos) {
        GameObject* head = find(name.substr(0, slash));
        // For "a/b/c" the recursive call finds an active "a", and Transform::find() then follows
        // "b/c" below it. That walk ignores activity, so the object it ends on is tested here.
        if (!head) return nullptr;
        Transform* t = head->transform().find(name.substr(slash + 1));
        return (t && t->gameObject().activeInHierarchy()) ? &t->gameObject() : nullptr;
    }
    for (const auto& go : mObjects)
        if (go->activeInHierarchy() && !go->isDestroyPending() && go->name() == name) return go.get();
    return nullptr;
}

GameObject* Scene::findIncludingInactive(std::string_view name) const
{
    for (const auto& go : mObjects)
        if (!go->isDestroyPending() && go->name() == name) return go.get();
    return nullptr;
}

namespace {
constexpr std::string_view kUntagged = "Untagged";
bool findable(const GameObject& go) { return go.activeInHierarchy() && !go.isDestroyPending(); }
bool byOrder(const GameObject* a, const GameObject* b) { return a->sceneOrder() < b->sceneOrder(); }
} // namespace

// Null means the tag has no list; a tag whose carriers are all gone still gives an empty one.
const std::vector<GameObject*>* Scene::taggedWith(std::string_view tag) const
{
    const auto it = mTagged.find(tag);
    return it == mTagged.end() ? nullptr : &it->second;
}

void Scene::tagChanged(GameObject& go, const std::string& oldTag)
{
    if (oldTag != kUntagged)
        if (auto it = mTagged.find(oldTag); it != mTagged.end()) std::erase(it->second, &go);
    if (go.tag() == kUntagged) return;
    auto& list = mTagged[go.tag()];
    // The tag may be set long after creation, so the object is placed by its order: 5 joining a
    // list of 2 and 9 lands between them. Lookups then give the same first match as a walk over
    // mObjects.
    list.insert(std::upper_bound(list.begin(), list.end(), &go, byOrder), &go);
}

GameObject* Scene::findWithTag(std::string_view tag) const
{
    if (tag == kUntagged) {
        for (const auto& go : mObjects)
            if (findable(*go) && go->tag() == tag) return go.get();
        return nullptr;
    }
    if (const auto* list = taggedWith(tag))
        for (GameObject* go : *list)
            if (findable(*go)) return go;
    return nullptr;
}

std::vector<GameObject*> Scene::findObjectsWithTag(std::string_view tag) const
{
    std::vector<GameObject*> out;
    if (tag == kUntagged) {
        for (const auto& go : mObjects)
            if (findable(*go) && go->tag() == tag) out.push_back(go.get());
    } else if (const auto* list = taggedWith(tag)) {
        for (GameObject* go : *list)
            if (findable(*go)) out.push_back(go);
    }
    return out;
}

void Scene::destroy(GameObject& object)
{
    object.markDestroyPending();
    mHasDestroyPending = true;
}

void Scene::destroy(Component& component)
{
    component.markDestroyPending();
    // Component lookups cached against the tree version must be redone from now on, not only once
    // the component is freed.
    component.transform().touchTree();
    mHasDestroyPending = true;
}

void Scene::dontDestroyOnLoad(GameObject& object)
{
    // Only the root is recorded, and isPersistent() climbs to the root as well, so naming a child
    // keeps its whole tree.
    GameObject& root = object.transform().root().gameObject();
    if (!isPersistent(root)) mPersistent.push_back(&root);
}

bool Scene::isPersistent(const GameObject& object) const
{
    const GameObject& root = const_cast<GameObject&>(object).transform().root().gameObject();
    return std::find(mPersistent.begin(), mPersistent.end(), &root) != mPersistent.end();
}

void Scene::componentAttached(Component& c)
{
    // The order must be set before the component can reach a HookList, which sorts by it. The
    // first one is 1, leaving 0 free as the "before everything" value of HookList::forEach().
    c.setSceneOrder(++mLastOrder);
    mComponents.push_back(&c);
    if (mWakeSuspended > 0) {
        mPendingWake.emplace_back(c);
    } else if (c.gameObject().activeInHierarchy()) {
        wake(c);
    }
}

void Scene::resumeWaking()
{
    if (mWakeSuspended > 0) --mWakeSuspended;
    if (mWakeSuspended > 0) return;
    // Waking may create objects (and so more pending entries): take the list first.
    std::vector<Ref<Component>> pending;
    pending.swap(mPendingWake);
    for (const Ref<Component>& ref : pending) {
        Component* c = ref.get();
        // An awake() earlier in this loop may have destroyed, deactivated or already woken a later
        // entry, so each is checked at its own turn. One on an inactive object is skipped here and
        // can wake through activeChanged().
        if (c && !c->awoken() && !c->destroyPending() && c->gameObject().activeInHierarchy()) wake(*c);
    }
}

HookList& Scene::withHook(ComponentHook hook)
{
    // Only the frame hooks keep lists: contacts go to the objects they touch.
    assert(hook == kFixedUpdateHook || hook == kUpdateHook || hook == kLateUpdateHook);
    if (hook == kFixedUpdateHook) return mFixedUpdates;
    if (hook == kUpdateHook) return mUpdates;
    return mLateUpdates;
}

void Scene::deliverEnable(Component& c)
{
    // Flag and lists are settled before the hook runs: an onEnable() that disables its own
    // component then finds enableNotified() true and gets the matching deliverDisable().
    c.setEnableNotified(true);
    const std::uint8_t hooks = c.hooks();
    if (hooks & kFixedUpdateHook) mFixedUpdates.insert(c);
    if (hooks & kUpdateHook) mUpdates.insert(c);
    if (hooks & kLateUpdateHook) mLateUpdates.insert(c);
    if (!c.started()) mToStart.insert(c);
    mEngine.invoke(c, "onEnable", [&] { c.onEnable(); });
}

void Scene::deliverDisable(Component& c)
{
    c.setEnableNotified(false);
    const std::uint8_t hooks = c.hooks();
    if (hooks & kFixedUpdateHook) mFixedUpdates.erase(c);
    if (hooks & kUpdateHook) mUpdates.erase(c);
    if (hooks & kLateUpdateHook) mLateUpdates.erase(c);
    // A component disabled before its first start() leaves the queue; enabling it again puts it
    // back.
    if (!c.started()) mToStart.erase(c);
    mEngine.invoke(c, "onDisable", [&] { c.onDisable(); });
}

void Scene::wake(Component& c)
{
    // Marked before the call, so that an awake() that toggles its own object does not lead
    // activeChanged() to wake it a second time.
    c.markAwoken();
    mEngine.invoke(c, "awake", [&] { c.awake(); });
    // The awake() call may have disabled or destroyed the component, or already caused its enable
    // to be delivered; the test on enableNotified() prevents a second onEnable().
    if (c.enabled() && c.gameObject().activeInHierarchy() && !c.enableNotified() && !c.destroyPending()) deliverEnable(c);
}

void Scene::activeChanged(GameObject& go)
{
    // Copy: a hook may add components to this object.
    std::vector<Component*> comps;
    for (const auto& c : go.components()) comps.push_back(c.get());
    if (go.activeInHierarchy()) {
        for (Component* c : comps) {
            if (c->destroyPending()) continue;
            if (!c->awoken()) {
                if (mWakeSuspended == 0) wake(*c);
            } else if (c->enabled() && !c->enableNotified()) {
                deliverEnable(*c);
            }
        }
    } else {
        for (Component* c : comps) {
            if (c->enableNotified()) deliverDisable(*c);
            // This stands outside the test above: deactivating the object stops the routines of
            // its disabled components too, whereas enabledChanged() itself stops none.
            mEngine.routines().stopAllOf(*c);
        }
    }
}

void Scene::enabledChanged(Component& c)
{
    // Nothing is lost by returning: wake() and activeChanged() read the enabled flag when the
    // component's turn comes.
    if (!c.awoken() || !c.gameObject().activeInHierarchy()) return;
    if (c.enabled() && !c.enableNotified()) {
        deliverEnable(c);
    } else if (!c.enabled() && c.enableNotified()) {
        deliverDisable(c);
    }
}

void Scene::startPending()
{
    // In scene order; one enabled by a start() later in the order starts in this walk, one
    // earlier in the next frame's.
    mToStart.forEach([&](Component& c) {
        // Erasing during the walk is fine, as forEach() finds its index again by order: with 4, 7,
        // 9 queued, visiting 4 removes it, and after(4) gives index 0, now 7. A member that fails
        // the next check returns only through deliverEnable().
        mToStart.erase(c);
        if (c.started() || !c.awoken() || !c.isActiveAndEnabled()) return;
        // Set before start() runs, so that disabling and enabling inside it does not queue the
        // component again.
        c.markStarted();
        mEngine.invoke(c, "start", [&] { c.start(); });
    });
}

void Scene::disableAndDestroy(Component& c)
{
    if (c.enableNotified()) deliverDisable(c);
    mEngine.routines().stopAllOf(c);
    // A component that never woke gets no onDestroy(), just as it got no awake().
    if (c.awoken()) mEngine.invoke(c, "onDestroy", [&] { c.onDestroy(); });
}

void Scene::flushDestroyed()
{
    // onDestroy hooks may destroy more: loop until nothing is pending.
    while (mHasDestroyPending) {
        // Cleared first, so a destroy() called from a hook below raises it again and the loop
        // makes another pass.
        mHasDestroyPending = false;
        std::vector<Component*> dying;
        // Collected before any hook runs, because a hook may attach components and so reallocate
        // mComponents under the loop.
        for (Component* c : mComponents)
            if (c->destroyPending()) dying.push_back(c);
        for (Component* c : dying) disableAndDestroy(*c);
        mComponents.erase(std::remove_if(mComponents.begin(), mComponents.end(),
                                         [](Component* c) { return c->destroyPending(); }),
                          mComponents.end());
        // Components removed from live objects.
        for (Component* c : dying)
            if (!c->gameObject().isDestroyPending()) c->gameObject().removeComponent(*c);
        // Objects: detach from parents, then delete deepest first.
        std::vector<GameObject*> doomed;
        for (const auto& go : mObjects)
            if (go->isDestroyPending()) doomed.push_back(go.get());
        bool tagged = false;
        for (GameObject* go : doomed) {
            mPersistent.erase(std::remove(mPersistent.begin(), mPersistent.end(), go), mPersistent.end());
            tagged = tagged || go->tag() != kUntagged;
        }
        // The tag lists hold raw pointers and must be purged while the objects still exist. The
        // pass over every list is skipped when all the doomed objects are untagged.
        if (tagged)
            for (auto& [tag, list] : mTagged) std::erase_if(list, [](const GameObject* go) { return go->isDestroyPending(); });
        // Slots are emptied in place, newest object first, and closed up only after the walk, so
        // the iterators stay valid.
        for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it)
            if ((*it)->isDestroyPending()) it->reset();
        mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), nullptr), mObjects.end());
    }
}

void Scene::unloadAll(bool keepPersistent)
{
    for (const auto& go : mObjects)
        if (!keepPersistent || !isPersistent(*go)) go->markDestroyPending();
    // Objects were marked directly rather than through destroy(), so the flag that lets
    // flushDestroyed() run is set here.
    mHasDestroyPending = true;
    flushDestroyed();
}

} // namespace platform
