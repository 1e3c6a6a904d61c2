#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

class Rigidbody;

namespace detail {
class PhysicsWorld;
struct ColliderRec;

/// What a collider asks the world to build, in the collider's own (scaled) frame.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Plane, HeightField };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f; // capsule: total height, caps included
    int axis = 1;        // capsule: 0 x, 1 y, 2 z
    // Height field: a grid of columns (x) by rows (z), cell size in metres, heights row-major.
    int columns = 0;
    int rows = 0;
    Vec2 cellSize{1.0f};
    const std::vector<float>* heights = nullptr;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
};
} // namespace detail

/// Base of every shape. A collider on an object with a Rigidbody, or on a child of one without
/// its own, is part of that body; one without any Rigidbody is static and follows its transform
/// when game code moves it. A trigger never pushes; it reports enter, stay and exit.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return mTrigger; }
    void setIsTrigger(bool trigger);
    /// Offset of the shape in the object's local frame.
    Vec3 center() const { return mCenter; }
    void setCenter(Vec3 center);
    /// Coulomb friction (Bullet combines two by multiplying) and restitution.
    float friction() const { return mFriction; }
    void setFriction(float friction);
    float bounciness() const { return mBounciness; }
    void setBounciness(float bounciness);

    /// The Rigidbody this collider is part of, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

    // Physics internals.
    virtual detail::ShapeDesc shapeDesc() const = 0;
    /// Volume of the unscaled shape (centre-of-mass weighting).
    virtual float volume() const = 0;
    detail::ColliderRec* rec() const { return mRec; }
    void setRec(detail::ColliderRec* rec) { mRec = rec; }

protected:
    /// Subclasses call this when their shape changes.
    void shapeChanged();

private:
    bool mTrigger = false;
    Vec3 mCenter{0.0f};
    float mFriction = 0.6f;
    float mBounciness = 0.0f;
    detail::ColliderRec* mRec = nullptr;
};

} // namespace platform
