#include "aids/guide_path.h"

#include <cmath>

namespace game::aids {

using platform::Vec2;

namespace {

/// Below this road-wheel angle (degrees) the arc is a straight line for all practical lengths.
constexpr float kStraight = 0.05f;

Vec2 forwardOf(float headingRad) { return {std::sin(headingRad), std::cos(headingRad)}; }
Vec2 rightOf(float headingRad) { return {std::cos(headingRad), -std::sin(headingRad)}; }

} // namespace

GuideTracks reversePath(const GuideGeometry& g, float length, float step)
{
    GuideTracks out;
    const int samples = std::max(1, static_cast<int>(std::ceil(length / step)));
    float heading = glm::radians(g.heading);
    Vec2 axle = g.rearAxle;
    // Yaw per metre travelled: tan(steer) / wheelbase; reversing turns the other way round.
    const float curvature = std::fabs(g.steerDegrees) < kStraight ? 0.0f : std::tan(glm::radians(g.steerDegrees)) / g.wheelbase;
    Vec2 trailer = g.trailerAxle;

    auto emit = [&] {
        if (g.towing) {
            const Vec2 hitch = axle - forwardOf(heading) * g.hitchBehindAxle;
            const Vec2 along = hitch - trailer;
            const float len = std::hypot(along.x, along.y);
            const Vec2 fwd = len > 1e-4f ? along / len : forwardOf(heading);
            const Vec2 right{fwd.y, -fwd.x};
            const Vec2 tail = trailer - fwd * g.trailerRearOverhang;
            out.left.push_back(tail - right * g.trailerHalfWidth);
            out.right.push_back(tail + right * g.trailerHalfWidth);
        } else {
            const Vec2 tail = axle - forwardOf(heading) * g.rearOverhang;
            out.left.push_back(tail - rightOf(heading) * g.halfWidth);
            out.right.push_back(tail + rightOf(heading) * g.halfWidth);
        }
    };

    emit();
    for (int i = 0; i < samples; ++i) {
        const Vec2 before = axle - forwardOf(heading) * g.hitchBehindAxle;
        // One step backwards along the arc (midpoint heading keeps the arc round).
        const float turn = -curvature * step;
        axle -= forwardOf(heading + 0.5f * turn) * step;
        heading += turn;
        if (g.towing) {
            // The trailer axle only moves along the drawbar: it is dragged, never slides sideways.
            const Vec2 hitch = axle - forwardOf(heading) * g.hitchBehindAxle;
            const Vec2 bar = before - trailer;
            const float len = std::hypot(bar.x, bar.y);
            if (len > 1e-4f) {
                const Vec2 u = bar / len;
                const Vec2 moved = hitch - before;
                trailer += u * (moved.x * u.x + moved.y * u.y);
                // Keep the drawbar its length (the projection drifts by second-order terms).
                const Vec2 again = hitch - trailer;
                const float now = std::hypot(again.x, again.y);
                if (now > 1e-4f) trailer = hitch - again / now * len;
            }
        }
        emit();
    }
    return out;
}

} // namespace game::aids
