#include "scenes/knockable_cone.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace scenes {

namespace {

constexpr float kMass = 3.0f;         // kg, a rubber traffic cone
constexpr float kFootHeight = 0.08f;  // m, below the lowest vehicle's clearance (0.14 m)
constexpr float kFootGrip = 2.0f;     // rubber on asphalt
constexpr float kShellGrip = 0.0f;    // a bumper slides up the shell instead of pinning it
constexpr float kShellRadius = 0.12f; // m, a little proud of the cone there: a bumper meets the ball
constexpr float kShellShare = 0.7f;   // ball centre, share of the height
constexpr float kMassHeight = 0.15f;  // share of the height: most of the weight is the foot

} // namespace

void makeKnockableCone(platform::Scene& scene, platform::GameObject& cone, float baseRadius, float height)
{
    platform::GameObject& foot = scene.createObject("Foot", &cone);
    foot.transform().setLocalPosition({0.0f, kFootHeight / 2, 0.0f});
    foot.addComponent<platform::BoxCollider>(platform::Vec3(2 * baseRadius, kFootHeight, 2 * baseRadius))
        .setFriction(kFootGrip);
    platform::GameObject& shell = scene.createObject("Shell", &cone);
    shell.transform().setLocalPosition({0.0f, kShellShare * height, 0.0f});
    shell.addComponent<platform::SphereCollider>(kShellRadius).setFriction(kShellGrip);
    auto& body = cone.addComponent<platform::Rigidbody>();
    body.setMass(kMass);
    body.setCenterOfMass({0.0f, kMassHeight * height, 0.0f});
}

} // namespace scenes
