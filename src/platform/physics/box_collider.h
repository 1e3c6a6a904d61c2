#pragma once

#include "platform/physics/collider.h"

namespace platform {

/// A box of `size` (full edge lengths, local frame) around `center`.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec3 size = Vec3(1.0f), Vec3 center = Vec3(0.0f));

    Vec3 size() const { return mSize; }
    void setSize(Vec3 size);

    detail::ShapeDesc shapeDesc() const override;
    float volume() const override { return mSize.x * mSize.y * mSize.z; }

private:
    Vec3 mSize;
};

} // namespace platform
