#pragma once

#include <array>
#include <optional>
#include <vector>

namespace autopilot::plan {

/// A pose in the planner's plane: x and y in metres, theta in radians anticlockwise from +x.
struct Pose {
    float x = 0.0f, y = 0.0f, theta = 0.0f;
};

/// One piece of a shortest path with reverse allowed: an arc to the left or right at the
/// turning radius, or a straight. `length` is in metres; negative runs in reverse.
struct RsSegment {
    enum class Kind : unsigned char { Left, Right, Straight };
    Kind kind = Kind::Straight;
    float length = 0.0f;
};

struct RsPath {
    std::array<RsSegment, 5> segments{};
    int count = 0;
    float length() const; // metres, reverse counted as forward
};

/// Every path of the families of arcs and straights that joins `from` to `to` at `radius`,
/// each checked by driving it, shortest first. With `forwardOnly`, only those never in reverse.
std::vector<RsPath> reedsSheppPaths(Pose from, Pose to, float radius, bool forwardOnly = false);
/// The shortest of them (none only for a radius that is not positive).
std::optional<RsPath> shortestReedsShepp(Pose from, Pose to, float radius, bool forwardOnly = false);

/// Where `path` from `from` stands after `distance` metres of it.
Pose poseAlong(Pose from, const RsPath& path, float radius, float distance);
/// Points every `step` metres along `path` from `from`, with the sign of travel of each
/// (true: reverse); the last point is the path's end.
struct PathPoint {
    Pose pose;
    bool reverse = false;
};
std::vector<PathPoint> samplePath(Pose from, const RsPath& path, float radius, float step);

/// Drives an arc of signed length `s` (metres) at curvature `kappa` (1/m, positive left).
Pose drive(Pose p, float kappa, float s);

} // namespace autopilot::plan
