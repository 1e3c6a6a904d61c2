#include "scenes/trailer_prefab.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/wheel_collider.h"
#include "scenes/art/trailer_look.h"
#include "scenes/vehicle_prefab.h"
#include "vehicle/trailer.h"

namespace scenes {

using platform::GameObject;
using platform::Vec3;

namespace {

// Trailer proportions, metres and kilograms.
constexpr float kLength = 6.5f;
constexpr float kDeckHeight = 1.05f;
constexpr float kBoxHeight = 2.2f;
constexpr float kDrawbar = 1.7f; // from the trailer's front to the eye
constexpr float kMass = 2400.0f;
constexpr float kWheelRadius = 0.45f;
constexpr float kCouplingHeight = 0.75f;
constexpr float kTowPointBehind = 0.55f; // behind the truck's rear end
constexpr float kAxles[2] = {-1.4f, -2.5f};
constexpr float kWheelInset = 0.15f; // wheel centre inside the box's side
// Loaded low: the centre of mass sits a little above the deck, ahead of the axles' middle.
constexpr platform::Vec3 kCentreOfMass{0.0f, 1.25f, -0.6f};
// The coupling holds the trailer's lean to the truck's: at 0.5 g the trailer leans only a couple
// of degrees more than the truck; damped near critical for the trailer's roll inertia.
constexpr float kRollStiffness = 2.5e5f; // N·m/rad
constexpr float kRollDamping = 2.0e4f;   // N·m·s/rad

GameObject& child(platform::Scene& scene, GameObject& parent, const std::string& name, Vec3 at)
{
    GameObject& go = scene.createObject(name, &parent);
    go.transform().setLocalPosition(at);
    return go;
}

art::TrailerShape trailerShape(float width)
{
    art::TrailerShape s;
    s.width = width;
    s.length = kLength;
    s.deckHeight = kDeckHeight;
    s.boxHeight = kBoxHeight;
    s.drawbar = kDrawbar;
    s.couplingHeight = kCouplingHeight;
    s.wheelRadius = kWheelRadius;
    s.axles[0] = kAxles[0];
    s.axles[1] = kAxles[1];
    return s;
}

} // namespace

float TowHitch::gap() const
{
    if (!towing || !towed) return 0.0f;
    return glm::length(towing->transform().transformPoint(towPoint) - towed->transform().transformPoint(hitchPoint));
}

void TowHitch::fixedUpdate()
{
    if (!towing || !towed) return;
    const Vec3 a = towing->transform().transformPoint(towPoint);
    const Vec3 b = towed->transform().transformPoint(hitchPoint);
    Vec3 force = (a - b) * stiffness + (towing->getPointVelocity(a) - towed->getPointVelocity(b)) * damping;
    const float size = glm::length(force);
    if (size > maxForce) force *= maxForce / size;
    towed->addForceAtPosition(force, b);
    towing->addForceAtPosition(-force, a);
    if (rollStiffness <= 0.0f && rollDamping <= 0.0f) return;
    // Lean of the towed body against the towing one, about the towed body's length.
    const Vec3 along = towed->transform().forward();
    const float lean = glm::dot(glm::cross(towed->transform().up(), towing->transform().up()), along);
    const float leanRate = glm::dot(towing->angularVelocity() - towed->angularVelocity(), along);
    const Vec3 torque = along * (lean * rollStiffness + leanRate * rollDamping);
    towed->addTorque(torque);
    towing->addTorque(-torque);
}

Vec3 trailerDrawbarEye(const VehicleSpec&) { return {0.0f, kCouplingHeight, kLength / 2 + kDrawbar}; }
Vec3 truckTowPoint(const VehicleSpec& truck) { return {0.0f, kCouplingHeight, -truck.length / 2 - kTowPointBehind}; }

platform::Prefab trailerPrefab(const VehicleSpec& truck)
{
    const float width = std::max(2.2f, truck.width - 0.1f);
    return {"Trailer", [width](platform::Scene& scene) -> GameObject& {
                GameObject& root = scene.createObject("Trailer");
                root.setTag("Trailer");
                auto& rb = root.addComponent<platform::Rigidbody>();
                rb.setMass(kMass);
                rb.setAngularDrag(0.2f);

                // Box on a deck, and the drawbar to the eye.
                const art::TrailerShape shape = trailerShape(width);
                art::dressTrailer(root, shape);
                const float boxY = kDeckHeight + kBoxHeight / 2;
                root.addComponent<platform::BoxCollider>(Vec3(width, kBoxHeight + 0.2f, kLength), Vec3(0, boxY - 0.1f, 0));

                // Two axles under the back half; the springs hold the trailer's share of its mass.
                auto& trailer = root.addComponent<game::Trailer>();
                trailer.centerOfMass = kCentreOfMass;
                const float corner = kMass * 0.8f / 4.0f;
                const float frequency = 9.0f;
                const float travel = 9.81f / (0.5f * frequency * frequency);
                const float top = kWheelRadius + 0.5f * travel;
                int i = 0;
                for (float z : kAxles) {
                    for (float side : {-1.0f, 1.0f}) {
                        const float x = side * (width / 2 - kWheelInset);
                        GameObject& wc = child(scene, root, "WheelCollider" + std::to_string(i), {x, top, z});
                        auto& w = wc.addComponent<platform::WheelCollider>();
                        w.radius = kWheelRadius;
                        w.mass = 25.0f;
                        w.suspensionDistance = travel;
                        w.suspensionSpring.spring = corner * frequency * frequency;
                        w.suspensionSpring.damper = 2.0f * 0.8f * std::sqrt(w.suspensionSpring.spring * corner);
                        w.suspensionSpring.targetPosition = 0.5f;
                        w.forceAppPointDistance = 0.3f;
                        GameObject& wheel = child(scene, root, "Wheel" + std::to_string(i), {x, kWheelRadius, z});
                        art::dressTrailerWheel(wheel, shape, side);
                        trailer.Wheel_Colliders.emplace_back(w);
                        trailer.Wheel_Transforms.emplace_back(wheel.transform());
                        ++i;
                    }
                }
                return root;
            }};
}

void TrailerSpawner::awake()
{
    platform::GameObject* player = scene().findWithTag("Player");
    if (!player) {
        log().error("TrailerSpawner: no vehicle tagged Player to couple the trailer to");
        return;
    }
    const platform::Transform& t = player->transform();
    // Eye on the tow point, the trailer straight behind.
    const Vec3 tow = t.transformPoint(truckTowPoint(truck));
    const platform::Quat rotation = t.rotation();
    const Vec3 position = tow - rotation * trailerDrawbarEye(truck) + Vec3(0, 0.05f, 0);
    GameObject& trailer = scene().instantiate(trailerPrefab(truck), position, rotation);
    auto& hitch = trailer.addComponent<TowHitch>();
    hitch.towing = player->getComponent<platform::Rigidbody>();
    hitch.towed = trailer.getComponent<platform::Rigidbody>();
    hitch.towPoint = truckTowPoint(truck);
    hitch.hitchPoint = trailerDrawbarEye(truck);
    hitch.rollStiffness = kRollStiffness;
    hitch.rollDamping = kRollDamping;
    // The top camera takes in the trailer too: parking it is the hard part.
    if (platform::Transform* top = t.find("Camera2")) {
        const float towed = kTowPointBehind + kDrawbar + kLength;
        top->setLocalPosition(topCameraPosition(truck.length + towed, -0.5f * truck.length - towed, truck.height));
    }
}

} // namespace scenes
