#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "scenes/level_data.h"

namespace autopilot::plan {

/// An upright box on the ground plane (x, z): what the planner knows of a piece.
struct GroundBox {
    platform::Vec2 centre{0.0f};
    platform::Vec2 along{0.0f, 1.0f}; // unit
    float halfAlong = 0.5f, halfAcross = 0.5f;
    /// "wall 2", "parked car 0", "the course's edge": named in a refusal.
    std::string name;
};

/// A box of the vehicle's body with its centre, heading direction and size.
GroundBox bodyBox(platform::Vec2 centre, platform::Vec2 forward, float length, float width);
/// True when the two boxes overlap by more than `margin` short of touching (separating axes).
bool overlaps(const GroundBox& a, const GroundBox& b, float margin);

/// Everything in a level a vehicle must keep clear of, and how far each ground point is from
/// it: the counted obstacles, parked vehicles, traffic where it stands still, kerbs, the sides of
/// ramps, the open edges of decks and the course's edge.
class ObstacleField {
public:
    explicit ObstacleField(const scenes::LevelData& level);

    /// Metres from `p` to the nearest obstacle (0 inside one or off the course); conservative
    /// by the field's cell.
    float clearance(platform::Vec2 p) const;
    /// The first box `box` comes nearer than `margin` to, or null when it keeps clear.
    const GroundBox* hit(const GroundBox& box, float margin) const;
    const std::vector<GroundBox>& boxes() const { return mBoxes; }
    platform::Vec2 min() const { return mMin; }
    platform::Vec2 max() const { return mMax; }

private:
    std::vector<GroundBox> mBoxes;
    platform::Vec2 mMin{0.0f}, mMax{0.0f}; // the course
    platform::Vec2 mOrigin{0.0f};
    float mCell = 0.1f;
    int mWidth = 0, mHeight = 0;
    std::vector<float> mDistance; // metres to the nearest blocked cell, per cell
};

} // namespace autopilot::plan
