#pragma once

#include <optional>

#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

/// Where a camera stands and the point it looks at.
struct CameraView {
    platform::Vec3 position{0.0f};
    platform::Vec3 lookAt{0.0f};
};

/// The chase camera: trails the vehicle at a fixed distance and height, turns after its heading
/// the quicker the faster it goes, and eases its height. Its start-up applies the saved screen
/// resolution and loads the level scene a second time ("Loaded").
class SmoothFollow final : public platform::Component {
public:
    /// Speed (m/s) from which the heading follows at the full damping: 40/3.
    static constexpr float kFullDampingSpeed = 40.0f / 3.0f;

    platform::Ref<platform::Transform> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    platform::Vec3 offset{0.0f};
    platform::Ref<platform::Rigidbody> CarRigidBody;
    /// Degrees added to the heading the camera trails, outside its damping: the look over the
    /// tail while reversing (ReverseLook). 0: behind the vehicle.
    float lookYaw = 0.0f;

    void start() override;
    void lateUpdate() override;

    /// Where the camera comes to rest behind the target as it stands now: `distance` back along
    /// its heading, `height` above the pivot, looking at the pivot. None before the target is found.
    std::optional<CameraView> restingView() const;

private:
    float mLookApplied = 0.0f;
    platform::Vec3 pivot(float yaw) const;
    platform::Routine startUp();
};

} // namespace game
