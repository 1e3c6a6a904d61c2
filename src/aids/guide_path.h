#pragma once

#include <vector>

#include "platform/math.h"

namespace game::aids {

/// Where a reversing vehicle's rear corners go at a fixed steering angle: a bicycle model of the
/// vehicle (rear axle on an arc of radius wheelbase / tan(steer)) and, when towing, a drawbar
/// trailer dragged behind the hitch without side slip. Positions are on the ground plane (x, z).
struct GuideGeometry {
    float wheelbase = 2.6f;     // front to rear axle (m)
    float steerDegrees = 0.0f;  // road-wheel angle, positive to the right
    platform::Vec2 rearAxle{0.0f};   // world (x, z)
    float heading = 0.0f;       // degrees, 0 faces +z
    /// The body's rear corners relative to the rear axle, in the vehicle's frame (x right, z forward).
    float halfWidth = 0.9f;
    float rearOverhang = 0.9f;
    // Towing: the hitch behind the rear axle, the trailer axle now, and the trailer's tail.
    bool towing = false;
    float hitchBehindAxle = 1.5f;
    platform::Vec2 trailerAxle{0.0f};
    float trailerHalfWidth = 1.2f;
    float trailerRearOverhang = 1.0f;
};

/// The left and right rear corners of the vehicle (or of its trailer when towing), sampled every
/// `step` metres of reversing up to `length` metres.
struct GuideTracks {
    std::vector<platform::Vec2> left, right;
};
GuideTracks reversePath(const GuideGeometry& g, float length, float step);

} // namespace game::aids
