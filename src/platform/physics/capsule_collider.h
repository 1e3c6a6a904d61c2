#pragma once

#include "platform/physics/collider.h"

namespace platform {

/// A capsule along a local axis (`direction` 0 = x, 1 = y, 2 = z); `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1, Vec3 center = Vec3(0.0f));

    float radius() const { return mRadius; }
    void setRadius(float radius);
    float height() const { return mHeight; }
    void setHeight(float height);
    int direction() const { return mDirection; }
    void setDirection(int axis);

    detail::ShapeDesc shapeDesc() const override;
    float volume() const override;

private:
    float mRadius;
    float mHeight;
    int mDirection;
};

} // namespace platform
