#pragma once

#include "platform/physics/wheel_collider.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace game {

/// Lays skid marks behind one wheel: while the wheel slides sideways a copy of the mark
/// template follows it as a free object, so a trail-drawing template leaves the wheel's path.
/// On surfaces tagged "Road" the road effect template follows it too. Sits on the wheel's
/// visible object.
class SkidMarks final : public platform::Component {
public:
    platform::Ref<platform::WheelCollider> CorrespondingCollider;
    platform::Prefab skidMarkPrefab;
    float onSlip = 0.07f;
    float offSlip = 0.01f;
    bool debug = false;
    bool skiding = false;
    platform::Ref<platform::GameObject> skid;
    platform::Ref<platform::GameObject> road;
    platform::Prefab roadFX;

    void update() override;
    /// One frame's step with the wheel's contact (update() queries it from the collider).
    void sample(const platform::WheelHit& hit);

private:
    void layMark(const platform::WheelHit& hit);
};

} // namespace game
