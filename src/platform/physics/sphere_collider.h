/*
 * Gives a collider the form of a sphere, defined by a radius, and answers the base class's shape
 * and volume queries.
 */
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, Vec3 center = Vec3(0.0f));

    float radius() const { return mRadius; }
    void setRadius(float radius);

    detail::ShapeDesc shapeDesc() const override;
    float volume() const override;

private:
    float mRadius;
};

} // namespace platform
