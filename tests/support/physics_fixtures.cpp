/*
 * Sets up grounds, boxes and a four-wheeled car for physics tests. buildReferenceCar returns a
 * ReferenceCar holding plain pointers to objects that belong to the scene, so it is usable only
 * while they exist. Its setters write to the wheel colliders directly, and its getters read the
 * body and the root's transform.
 */
#include "support/physics_fixtures.h"

#include <cmath>

namespace testing_support {

using namespace platform;

GameObject& makeGround(Scene& scene, float height, float pitchDegrees)
{
    GameObject& g = scene.createObject("ground");
    g.transform().setPosition(Vec3(0.0f, height, 0.0f));
    g.transform().setRotation(angleAxis(pitchDegrees, Vec3(1, 0, 0)));
    g.addComponent<TerrainCollider>();
    return g;
}

// A grade is rise over run, so the arctangent gives the angle: 0.1 becomes about 5.7 degrees, not
// 10.
float slopeDegrees(float grade) { return std::atan(grade) * kRadToDeg; }

// The prefab's builder fills car by reference while instantiate runs it, so the pointers are set
// by the time car is returned. The builder also captures o by reference, so the prefab must not be
// kept beyond this call.
ReferenceCar buildReferenceCar(Scene& scene, Vec3 position, Quat rotation, const ReferenceCarOptions& o)
{
    ReferenceCar car;
    Prefab prefab{"reference car", [&](Scene& s) -> GameObject& {
                      GameObject& root = s.createObject("car");
                      root.setTag("Player");
                      car.root = &root;
                      car.body = &root.addComponent<Rigidbody>();
                      car.body->setMass(o.mass);
                      car.body->setCenterOfMass(Vec3(0.0f, o.comHeight, 0.0f));
                      GameObject& shell = s.createObject("shell", &root);
                      car.shell = &shell.addComponent<BoxCollider>(Vec3(1.7f, 0.6f, 4.2f), Vec3(0.0f, 0.9f, 0.0f));
                      const char* names[4] = {"wheel FL", "wheel FR", "wheel RL", "wheel RR"};
                      for (int i = 0; i < 4; ++i) {
                          GameObject& w = s.createObject(names[i], &root);
                          // Odd wheels go right and the first two go to the front: wheel 2 with
                          // the default sizes lands at x = -0.8, z = -1.3. The setters rely on
                          // this order.
                          const float x = (i % 2 == 0 ? -0.5f : 0.5f) * o.track;
                          const float z = (i < 2 ? 0.5f : -0.5f) * o.wheelbase;
                          WheelCollider& wc = w.addComponent<WheelCollider>();
                          wc.radius = o.radius;
                          wc.mass = 20.0f;
                          wc.suspensionSpring.spring = o.spring;
                          wc.suspensionSpring.damper = o.damper;
                          wc.forwardFriction.stiffness = o.frictionStiffness;
                          wc.sidewaysFriction.stiffness = o.frictionStiffness;
                          // Top of travel so that the wheel rests at its target on the ground.
                          const float restDrop = wc.suspensionDistance * (1.0f - wc.suspensionSpring.targetPosition);
                          // With a travel of 0.3 and a target of 0.5, for example, restDrop is
                          // 0.15 and a wheel of radius 0.5 is mounted at 0.65.
                          w.transform().setLocalPosition(Vec3(x, o.radius + restDrop, z));
                          car.wheels[static_cast<std::size_t>(i)] = &wc;
                      }
                      return root;
                  }};
    scene.instantiate(prefab, position, rotation);
    return car;
}

void ReferenceCar::setMotor(float perWheel)
{
    for (WheelCollider* w : wheels) w->motorTorque = perWheel;
}

void ReferenceCar::setBrake(float perWheel)
{
    for (WheelCollider* w : wheels) w->brakeTorque = perWheel;
}

// The front wheels keep the brake torque they had, so an earlier setBrake still acts on them.
void ReferenceCar::setRearBrake(float perWheel)
{
    wheels[2]->brakeTorque = perWheel;
    wheels[3]->brakeTorque = perWheel;
}

void ReferenceCar::setSteer(float degrees)
{
    wheels[0]->steerAngle = degrees;
    wheels[1]->steerAngle = degrees;
}

// Signed: negative when rolling backwards, and sideways sliding adds nothing. A velocity of (3, 0,
// 4) facing +z gives 4.
float ReferenceCar::forwardSpeed() const { return glm::dot(body->velocity(), root->transform().forward()); }

Vec3 ReferenceCar::position() const { return root->transform().position(); }

Rigidbody& makeBox(Scene& scene, Vec3 position, Vec3 size, float mass, const char* name)
{
    GameObject& go = scene.createObject(name);
    go.transform().setPosition(position);
    go.addComponent<BoxCollider>(size);
    Rigidbody& rb = go.addComponent<Rigidbody>();
    rb.setMass(mass);
    return rb;
}

} // namespace testing_support
