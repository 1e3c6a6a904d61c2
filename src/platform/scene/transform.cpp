/*
 * Stores position, rotation and scale relative to the parent and derives world values on demand.
 * Each local setter marks the whole subtree dirty, and localToWorld() rebuilds a stale matrix from
 * its ancestors when asked. World setters convert into the parent's space and go through the local
 * setters. Parent and child links are plain pointers kept in step on both sides by setParent() and
 * the destructor.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/game_object.h"

namespace platform {

Transform::~Transform()
{
    if (mParent) {
        auto& siblings = mParent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        mParent->touchTree();
    }
    // Children that outlive this transform become roots instead of keeping a dangling parent.
    for (Transform* c : mChildren) c->mParent = nullptr;
}

void Transform::touchTree()
{
    for (Transform* t = this; t; t = t->mParent) ++t->mTreeVersion;
}

void Transform::markDirty()
{
    mDirty = true;
    ++mVersion;
    // Goes down even into children that are already dirty, since each version must show the
    // change.
    for (Transform* c : mChildren) c->markDirty();
}

void Transform::setLocalPosition(Vec3 p)
{
    mLocalPosition = p;
    markDirty();
}

void Transform::setLocalRotation(Quat q)
{
    mLocalRotation = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(Vec3 s)
{
    mLocalScale = s;
    markDirty();
}

const Mat4& Transform::localToWorld() const
{
    if (mDirty) {
        Mat4 local = glm::translate(Mat4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
                     glm::scale(Mat4(1.0f), mLocalScale);
        mWorld = mParent ? mParent->localToWorld() * local : local;
        mDirty = false;
    }
    return mWorld;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const
{
    return mParent ? glm::normalize(mParent->rotation() * mLocalRotation) : mLocalRotation;
}

Vec3 Transform::lossyScale() const
{
    return mParent ? mParent->lossyScale() * mLocalScale : mLocalScale;
}

void Transform::setPosition(Vec3 p)
{
    setLocalPosition(mParent ? Vec3(mParent->worldToLocal() * Vec4(p, 1.0f)) : p);
}

void Transform::setRotation(Quat q)
{
    // World rotation is parent times local, so the parent is undone on the left: parent 90 degrees
    // and wanted 120 about the same axis store 30.
    setLocalRotation(mParent ? glm::inverse(mParent->rotation()) * q : q);
}

void Transform::setPositionAndRotation(Vec3 p, Quat q)
{
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }

Vec3 Transform::inverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1.0f)); }

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees)
{
    const Quat q = angleAxis(degrees, axis);
    // With the point at x = 1 and this at x = 3, 180 degrees about y turns the offset 2 into -2
    // and gives x = -1.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp)
{
    const Vec3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp));
}

bool Transform::isChildOf(const Transform& other) const
{
    for (const Transform* t = this; t; t = t->mParent)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->mParent) t = t->mParent;
    return *t;
}

void Transform::setParent(Transform* parent, bool keepWorld)
{
    // Refusing a parent from its own subtree keeps the hierarchy free of cycles, which would make
    // root() and touchTree() loop forever.
    if (parent == mParent || parent == this || (parent && parent->isChildOf(*this))) return;
    // World values are read before relinking, as afterwards they would be computed against the new
    // parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (mParent) {
        auto& siblings = mParent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        mParent->touchTree();
    }
    mParent = parent;
    if (parent) parent->mChildren.push_back(this);
    touchTree();
    if (keepWorld) {
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1.0f);
        mLocalScale = worldScale / parentScale;
        setPosition(worldPos);
        setRotation(worldRot);
    }
    // Needed even without keepWorld, since the new parent alone changes the world matrix; it also
    // covers mLocalScale, written directly above.
    markDirty();
    mOwner->onParentChanged();
}

Transform* Transform::find(std::string_view path) const
{
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : mChildren) {
        if (c->gameObject().name() == head) {
            if (slash == std::string_view::npos) return c;
            // A failed branch does not end the search: for "a/b" with two children named "a", the
            // second is tried when the first has no "b".
            if (Transform* t = c->find(path.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

} // namespace platform
