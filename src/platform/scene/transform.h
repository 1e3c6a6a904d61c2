#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace platform {

class GameObject;

/// Position, rotation and scale of a game object, relative to its parent. World values are
/// derived and cached; setting them writes the local values that produce them.
class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : mOwner(&owner) {}
    ~Transform() override;

    GameObject& gameObject() const { return *mOwner; }

    // Local
    Vec3 localPosition() const { return mLocalPosition; }
    Quat localRotation() const { return mLocalRotation; }
    Vec3 localScale() const { return mLocalScale; }
    Vec3 localEulerAngles() const { return eulerFromQuat(mLocalRotation); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(quatFromEuler(e)); }

    // World
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 e) { setRotation(quatFromEuler(e)); }
    void setPositionAndRotation(Vec3 p, Quat q);
    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    /// Rotates by Euler angles about the local axes (the usual "Rotate").
    void rotate(Vec3 eulerDegrees) { setLocalRotation(mLocalRotation * quatFromEuler(eulerDegrees)); }
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 target, Vec3 worldUp = {0, 1, 0});

    // Hierarchy
    Transform* parent() const { return mParent; }
    void setParent(Transform* parent, bool keepWorld = true);
    std::size_t childCount() const { return mChildren.size(); }
    Transform& child(std::size_t i) const { return *mChildren.at(i); }
    const std::vector<Transform*>& children() const { return mChildren; }
    /// Direct child by name, or a path "a/b".
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;
    Transform& root();

    /// Bumped on every change of this transform or an ancestor; lets physics see teleports.
    unsigned version() const { return mVersion; }
    /// Bumped whenever what lies at or below this object changes: a child added, removed or
    /// destroyed, an object (de)activated, a component added or destroyed. Lookups of
    /// components in children keep their answer while it stands still.
    std::uint64_t treeVersion() const { return mTreeVersion; }
    /// Bumps treeVersion() here and on every ancestor.
    void touchTree();

private:
    void markDirty();

    GameObject* mOwner;
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    Vec3 mLocalPosition{0.0f};
    Quat mLocalRotation{1, 0, 0, 0};
    Vec3 mLocalScale{1.0f};
    mutable Mat4 mWorld{1.0f};
    mutable bool mDirty = true;
    unsigned mVersion = 0;
    std::uint64_t mTreeVersion = 0;
};

} // namespace platform
