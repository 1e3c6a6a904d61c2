#pragma once

#include <vector>

#include "platform/physics/collider.h"

namespace platform {

/// Ground: an endless flat plane through the object's origin (its up axis as normal), or a
/// height field whose grid starts at the object's origin and runs along +x and +z.
class TerrainCollider : public Collider {
public:
    TerrainCollider() = default;

    bool isFlat() const { return mHeights.empty(); }
    void setFlat();
    /// `heights` holds rows * columns values (metres), row by row: row r is at z = r * cellZ,
    /// column c at x = c * cellX. At least 2 x 2 points.
    void setHeightField(int columns, int rows, std::vector<float> heights, float cellX, float cellZ);
    /// Height of the ground (local frame) under local (x, z); 0 for flat ground or outside the grid.
    float heightAt(float x, float z) const;

    int columns() const { return mColumns; }
    int rows() const { return mRows; }

    detail::ShapeDesc shapeDesc() const override;
    float volume() const override { return 0.0f; }

private:
    int mColumns = 0;
    int mRows = 0;
    float mCellX = 1.0f;
    float mCellZ = 1.0f;
    std::vector<float> mHeights;
};

} // namespace platform
