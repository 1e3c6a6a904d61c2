#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"

namespace scenes {

/// The look of a skid mark copy: while its object moves (a skidding wheel drags it) it lays a
/// dark ribbon on the ground along the path; once it has stood still for `lifetime` seconds it
/// removes itself. Without a ribbon it is just a puff that follows and then goes.
class SkidTrail final : public platform::Component {
public:
    bool ribbon = true;
    float width = 0.2f;
    /// From the object's origin down to the ground (the wheel's radius).
    float drop = 0.3f;
    float lifetime = 12.0f;
    std::size_t maxPoints = 400;
    platform::MaterialPtr material;

    void start() override;
    void lateUpdate() override;

    std::size_t pointCount() const { return mPoints.size(); }

private:
    void rebuild();

    std::vector<platform::Vec3> mPoints;
    platform::Ref<platform::GameObject> mRibbon;
    platform::Vec3 mLastPosition{0.0f};
    double mStillSince = 0.0;
};

} // namespace scenes
