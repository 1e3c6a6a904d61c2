#pragma once

#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "scenes/vehicle_data.h"

namespace scenes {

/// Couples a towed body to its towing body: a stiff spring and damper between the tow point
/// of the truck and the drawbar eye of the trailer, on every physics step. It turns and pitches
/// freely; with a roll stiffness it also holds the towed body's lean to the towing body's, as a
/// roll-stiff coupling does (0: a ball coupling).
class TowHitch final : public platform::Component {
public:
    platform::Ref<platform::Rigidbody> towing;
    platform::Ref<platform::Rigidbody> towed;
    platform::Vec3 towPoint{0.0f};   // in the towing body's frame
    platform::Vec3 hitchPoint{0.0f}; // in the towed body's frame
    float stiffness = 1.5e5f;        // N/m
    float damping = 8.0e3f;          // N·s/m
    float maxForce = 2.0e5f;         // N: a snag never turns into an explosion
    float rollStiffness = 0.0f;      // N·m/rad of lean between the two bodies
    float rollDamping = 0.0f;        // N·m·s/rad

    void fixedUpdate() override;

    /// World distance between the two points of the coupling.
    float gap() const;
};

/// A two-axle drawbar trailer sized for `truck`, tagged "Trailer" (root and colliders), with
/// the Trailer component and the drawbar eye at `drawbarEye` (local) for a TowHitch.
platform::Prefab trailerPrefab(const VehicleSpec& truck);
/// Where the trailer's drawbar eye sits in the trailer's frame, and the truck's tow point in
/// the truck's frame.
platform::Vec3 trailerDrawbarEye(const VehicleSpec& truck);
platform::Vec3 truckTowPoint(const VehicleSpec& truck);

/// Creates the trailer behind the vehicle tagged "Player" as the scene wakes, and couples it.
class TrailerSpawner final : public platform::Component {
public:
    VehicleSpec truck;

    void awake() override;
};

} // namespace scenes
