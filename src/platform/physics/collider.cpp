/*
 * Holds the settings of the colliders and describes their shapes to the physics world. A setter
 * stores its value and then notifies the world through the record, if the collider has one;
 * without a record only the member changes. Enabling adds the collider to the world, and disabling
 * or destroying removes it. The world gets the geometry as a ShapeDesc, in which odd sizes are
 * already brought into range. The terrain also answers height queries from the same grid it
 * describes.
 */
#include "platform/physics/collider.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain_collider.h"

#include "platform/engine.h"

namespace platform {

Collider::~Collider()
{
    // Covers a collider destroyed while still registered, which would leave the world with a
    // dangling pointer.
    if (mRec && mRec->world) mRec->world->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger)
{
    if (mTrigger == trigger) return;
    mTrigger = trigger;
    shapeChanged();
}

void Collider::setCenter(Vec3 center)
{
    mCenter = center;
    shapeChanged();
}

void Collider::setFriction(float friction)
{
    mFriction = friction;
    // Friction and bounciness don't alter the geometry, so they take this route instead of
    // shapeChanged.
    if (mRec && mRec->world) mRec->world->materialChanged(*this);
}

void Collider::setBounciness(float bounciness)
{
    mBounciness = bounciness;
    if (mRec && mRec->world) mRec->world->materialChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const
{
    if (!mRec || !mRec->world) return nullptr;
    // Pending changes are applied first, since they may decide which body the collider belongs to.
    mRec->world->flush();
    return mRec->body ? mRec->body->rb : nullptr;
}

void Collider::onEnable() { physics().world().addCollider(*this); }

void Collider::onDisable()
{
    if (mRec && mRec->world) mRec->world->removeCollider(*this);
}

void Collider::shapeChanged()
{
    if (mRec && mRec->world) mRec->world->colliderChanged(*this);
}

// setCenter also notifies, but mRec is still null during construction, so nothing reaches the
// world.
BoxCollider::BoxCollider(Vec3 size, Vec3 center) : mSize(size) { setCenter(center); }

void BoxCollider::setSize(Vec3 size)
{
    mSize = size;
    shapeChanged();
}

detail::ShapeDesc BoxCollider::shapeDesc() const
{
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Box;
    // A size of (2, -1, 4) gives half extents (1, 0.5, 2); the sign of an edge has no effect on
    // the shape.
    d.halfExtents = glm::abs(mSize) * 0.5f;
    return d;
}

SphereCollider::SphereCollider(float radius, Vec3 center) : mRadius(radius) { setCenter(center); }

void SphereCollider::setRadius(float radius)
{
    mRadius = radius;
    shapeChanged();
}

detail::ShapeDesc SphereCollider::shapeDesc() const
{
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Sphere;
    d.radius = std::abs(mRadius);
    return d;
}

float SphereCollider::volume() const { return 4.18879f * mRadius * mRadius * mRadius; }

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, Vec3 center)
    : mRadius(radius), mHeight(height), mDirection(std::clamp(direction, 0, 2))
{
    setCenter(center);
}

void CapsuleCollider::setRadius(float radius)
{
    mRadius = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height)
{
    mHeight = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis)
{
    mDirection = std::clamp(axis, 0, 2);
    shapeChanged();
}

detail::ShapeDesc CapsuleCollider::shapeDesc() const
{
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Capsule;
    d.radius = std::abs(mRadius);
    // The caps alone need twice the radius. Radius 0.5 with height 0.3 is described as height 1,
    // which is a sphere.
    d.height = std::max(std::abs(mHeight), 2.0f * d.radius);
    d.axis = mDirection;
    return d;
}

float CapsuleCollider::volume() const
{
    const float r = std::abs(mRadius);
    const float cyl = std::max(0.0f, std::abs(mHeight) - 2.0f * r);
    // Cylinder plus the two caps as one sphere: radius 0.5 and height 2 give 0.785 + 0.524, about
    // 1.31.
    return 3.14159265f * r * r * cyl + 4.18879f * r * r * r;
}

void TerrainCollider::setFlat()
{
    // An empty height list is what marks the terrain as flat, for both heightAt and shapeDesc.
    mHeights.clear();
    mColumns = mRows = 0;
    shapeChanged();
}

void TerrainCollider::setHeightField(int columns, int rows, std::vector<float> heights, float cellX, float cellZ)
{
    // All checks come before the first assignment, so a rejected field leaves the old terrain in
    // place. The negated comparisons also catch NaN cell sizes.
    if (columns < 2 || rows < 2 || heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) ||
        !(cellX > 0.0f) || !(cellZ > 0.0f))
        throw std::invalid_argument("TerrainCollider: height field needs at least 2 x 2 heights, rows * columns "
                                    "values and positive cell sizes");
    for (float h : heights)
        if (!std::isfinite(h)) throw std::invalid_argument("TerrainCollider: height field holds a non-finite height");
    mColumns = columns;
    mRows = rows;
    mCellX = cellX;
    mCellZ = cellZ;
    mHeights = std::move(heights);
    shapeChanged();
}

float TerrainCollider::heightAt(float x, float z) const
{
    if (mHeights.empty()) return 0.0f;
    const float fx = x / mCellX;
    const float fz = z / mCellZ;
    if (fx < 0.0f || fz < 0.0f || fx > static_cast<float>(mColumns - 1) || fz > static_cast<float>(mRows - 1))
        return 0.0f;
    // Keeps the far edge inside the last cell: with 5 columns, fx = 4 gives c = 3 and tx = 1, so c
    // + 1 stays within the grid.
    const int c = std::min(static_cast<int>(fx), mColumns - 2);
    const int r = std::min(static_cast<int>(fz), mRows - 2);
    const float tx = fx - static_cast<float>(c);
    const float tz = fz - static_cast<float>(r);
    auto at = [&](int cc, int rr) {
        return mHeights[static_cast<std::size_t>(rr) * static_cast<std::size_t>(mColumns) + static_cast<std::size_t>(cc)];
    };
    // Same split of each cell as the collision shape: the diagonal runs from (c+1, r) to (c, r+1).
    if (tx + tz <= 1.0f) return at(c, r) + (at(c + 1, r) - at(c, r)) * tx + (at(c, r + 1) - at(c, r)) * tz;
    // The far triangle is measured back from its own corner. With heights 3 at (c+1, r), 2 at (c,
    // r+1) and 6 at (c+1, r+1), tx 0.5 and tz 0.75 give 6 - 2 - 0.75 = 3.25.
    return at(c + 1, r + 1) + (at(c, r + 1) - at(c + 1, r + 1)) * (1.0f - tx) +
           (at(c + 1, r) - at(c + 1, r + 1)) * (1.0f - tz);
}

detail::ShapeDesc TerrainCollider::shapeDesc() const
{
    detail::ShapeDesc d;
    if (mHeights.empty()) {
        d.kind = detail::ShapeDesc::Kind::Plane;
        return d;
    }
    d.kind = detail::ShapeDesc::Kind::HeightField;
    d.columns = mColumns;
    d.rows = mRows;
    d.cellSize = Vec2(mCellX, mCellZ);
    // Borrowed, not copied: the description is valid only while this collider lives and its
    // heights stay unchanged.
    d.heights = &mHeights;
    d.minHeight = *std::min_element(mHeights.begin(), mHeights.end());
    d.maxHeight = *std::max_element(mHeights.begin(), mHeights.end());
    return d;
}

} // namespace platform
