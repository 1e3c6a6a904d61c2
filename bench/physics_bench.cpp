// The physics step of a parking level's world: a car on four wheels, 30 obstacles, 4 parked cars
// and the level's trigger volumes. Our whole step (wheels, pose write-back, contact events) next
// to bare Bullet driving its own raycast vehicle on the same statics, interleaved in one loop;
// and a minute of driving.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/wheel_collider.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr float kCircle = 10.0f; // the car's path: a circle of this radius about the origin
constexpr int kObstacles = 30;
constexpr int kParkedCars = 4;

struct Box {
    Vec3 centre;
    Vec3 size;
    bool trigger;
};

/// Everything static of the level, shared by both worlds.
std::vector<Box> levelBoxes()
{
    std::vector<Box> boxes;
    for (int i = 0; i < kObstacles; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kObstacles;
        const float r = (i % 2 == 0) ? kCircle - 3.5f : kCircle + 3.5f; // cones either side of the lane
        boxes.push_back({Vec3(r * std::cos(a), 0.5f, r * std::sin(a)), Vec3(0.4f, 1.0f, 0.4f), false});
    }
    for (int i = 0; i < kParkedCars; ++i) {
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / kParkedCars;
        const Vec3 at(25.0f * std::cos(a), 0.0f, 25.0f * std::sin(a));
        boxes.push_back({at + Vec3(0, 0.7f, 0), Vec3(1.8f, 0.8f, 4.3f), false}); // body
        boxes.push_back({at + Vec3(0, 1.4f, -0.3f), Vec3(1.6f, 0.6f, 2.2f), false}); // cabin
    }
    // Parking place halves and the four occupancy volumes, on the lane; the out-of-terrain volume.
    boxes.push_back({Vec3(kCircle, 1.0f, -1.5f), Vec3(3.0f, 2.0f, 3.0f), true});
    boxes.push_back({Vec3(kCircle, 1.0f, 1.5f), Vec3(3.0f, 2.0f, 3.0f), true});
    for (int i = 0; i < 4; ++i)
        boxes.push_back({Vec3(kCircle + (i % 2 ? 1.0f : -1.0f), 1.0f, (i < 2 ? 1.0f : -1.0f)), Vec3(1.8f, 2.0f, 2.5f), true});
    boxes.push_back({Vec3(0, -20.0f, 0), Vec3(400.0f, 10.0f, 400.0f), true});
    return boxes;
}

/// Drives the car round the circle: gentle throttle to about 4 m/s, fixed steer.
struct Driver : Component {
    std::vector<WheelCollider*> wheels;
    Rigidbody* body = nullptr;
    void fixedUpdate() override
    {
        const float v = glm::length(body->velocity());
        for (WheelCollider* w : wheels) w->motorTorque = v < 4.0f ? 300.0f : 0.0f;
        wheels[0]->steerAngle = wheels[1]->steerAngle = 14.5f;
    }
};

struct OurLevel {
    std::unique_ptr<Engine> engine;
    Rigidbody* car = nullptr;
    Driver* driver = nullptr;

    /// What the driver component does each fixed step (game code, outside the timed step).
    void drive() { driver->fixedUpdate(); }

    OurLevel()
    {
        EngineConfig config;
        config.logEcho = false;
        engine = std::make_unique<Engine>(config);
        Scene& scene = engine->scene();
        scene.createObject("ground").addComponent<TerrainCollider>();
        int n = 0;
        for (const Box& b : levelBoxes()) {
            GameObject& go = scene.createObject("static " + std::to_string(n++));
            go.transform().setPosition(b.centre);
            go.addComponent<BoxCollider>(b.size).setIsTrigger(b.trigger);
        }
        GameObject& root = scene.createObject("car");
        root.setTag("Player");
        root.transform().setPosition(Vec3(kCircle, 0, 0));
        car = &root.addComponent<Rigidbody>();
        car->setMass(1500.0f);
        car->setCenterOfMass(Vec3(0, 0.5f, 0));
        scene.createObject("shell", &root).addComponent<BoxCollider>(Vec3(1.7f, 0.6f, 4.2f), Vec3(0, 0.9f, 0));
        for (float z : {2.1f, -2.1f}) {
            GameObject& marker = scene.createObject(z > 0 ? "front" : "back", &root);
            marker.setTag(z > 0 ? "Front" : "Back");
            marker.addComponent<BoxCollider>(Vec3(0.2f), Vec3(0, 0.9f, z));
        }
        Driver& d = scene.createObject("driver").addComponent<Driver>();
        driver = &d;
        d.body = car;
        for (int i = 0; i < 4; ++i) {
            GameObject& w = scene.createObject("wheel", &root);
            w.transform().setLocalPosition(Vec3(i % 2 ? 0.8f : -0.8f, 0.65f, i < 2 ? 1.3f : -1.3f));
            d.wheels.push_back(&w.addComponent<WheelCollider>());
        }
        engine->runFor(3.0); // settled and under way
    }
};

/// Bullet's vehicle ray caster, as a bare world would write it: rays stop at solid things, not
/// at trigger volumes (Bullet's default one stops at anything) nor at the chassis itself.
class SolidRaycaster final : public btVehicleRaycaster {
public:
    SolidRaycaster(btCollisionWorld& world, const btCollisionObject& self) : mWorld(world), mSelf(self) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
    {
        struct Solid final : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Solid(const btVector3& a, const btVector3& b, const btCollisionObject* s) : ClosestRayResultCallback(a, b), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override
            {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o != self && o->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
            }
        } ray(from, to, &mSelf);
        mWorld.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        // The vehicle only asks whether something was hit (it treats the ground as fixed).
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    btCollisionWorld& mWorld;
    const btCollisionObject& mSelf;
};

/// Bare Bullet with its own raycast vehicle on the same statics: the same ground, boxes and
/// trigger volumes (static, asleep, bounds left alone, as ours keeps them), a 1500 kg chassis
/// of the same shell, the "Front"/"Back" markers as two kinematic no-contact objects carried with
/// it, and four ray wheels of the same radius, travel and spring, driven round the same circle
/// with the same torque and steer. No contact events, no components.
struct RawLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btCompoundShape compound;
    btBoxShape shell{btVector3(0.85f, 0.3f, 2.1f)};
    btBoxShape marker{btVector3(0.1f, 0.1f, 0.1f)};
    std::unique_ptr<btRigidBody> chassis;
    btCollisionObject front, back;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<SolidRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    static constexpr float kMass = 1500.0f;
    static constexpr float kComHeight = 0.5f;  // as the car's centre of mass above its origin
    static constexpr float kWheelRadius = 0.5f; // WheelCollider defaults
    static constexpr float kTravel = 0.3f;
    static constexpr float kSpring = 35000.0f;   // N/m
    static constexpr float kDamper = 4500.0f;    // N·s/m
    static constexpr float kTorque = 300.0f;     // N·m per wheel below 4 m/s, as the driver
    static constexpr float kSteerDegrees = 14.5f;

    RawLevel()
    {
        world.setForceUpdateAllAabbs(false);
        auto addStatic = [&](btCollisionShape* shape, Vec3 at, bool trigger) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            o->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(o));
        };
        addStatic(&plane, Vec3(0.0f), false);
        for (const Box& b : levelBoxes()) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            addStatic(shapes.back().get(), b.centre, b.trigger);
        }
        // The shell sits 0.9 m above the origin, the centre of mass 0.5 m: the body's frame is
        // its centre of mass, so the shell is 0.4 m above it.
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f - kComHeight, 0)), &shell);
        btVector3 inertia;
        compound.calculateLocalInertia(kMass, inertia);
        chassis = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, &compound, inertia));
        chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(kCircle, kComHeight, 0)));
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());
        for (btCollisionObject* m : {&front, &back}) {
            m->setCollisionShape(&marker);
            m->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            m->setActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(m);
        }
        carryMarkers();

        // btRaycastVehicle's spring and damper are per kilogram of chassis.
        tuning.m_suspensionStiffness = kSpring / kMass;
        tuning.m_suspensionDamping = kDamper / kMass;
        tuning.m_suspensionCompression = kDamper / kMass;
        tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
        tuning.m_maxSuspensionForce = 4.0f * kMass * 9.81f;
        raycaster = std::make_unique<SolidRaycaster>(world, *chassis);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            const btVector3 at(i % 2 ? 0.8f : -0.8f, 0.65f - kComHeight, i < 2 ? 1.3f : -1.3f);
            vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kWheelRadius, tuning, i < 2);
        }
        world.addAction(vehicle.get());
    }
    ~RawLevel()
    {
        world.removeAction(vehicle.get());
        world.removeCollisionObject(&front);
        world.removeCollisionObject(&back);
        world.removeRigidBody(chassis.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    /// The markers ride at the bumpers, as ours follow their body.
    void carryMarkers()
    {
        const btTransform& t = chassis->getWorldTransform();
        front.setWorldTransform(t * btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f - kComHeight, 2.1f)));
        back.setWorldTransform(t * btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f - kComHeight, -2.1f)));
    }

    /// What a driver does each step, then one Bullet step.
    void step()
    {
        const float speed = chassis->getLinearVelocity().length();
        for (int i = 0; i < 4; ++i) vehicle->applyEngineForce(speed < 4.0f ? kTorque / kWheelRadius : 0.0f, i);
        for (int i = 0; i < 2; ++i) vehicle->setSteeringValue(kSteerDegrees * 0.017453292f, i);
        carryMarkers();
        world.stepSimulation(kStep, 1, kStep);
    }
    float speed() const { return chassis->getLinearVelocity().length(); }
};

/// Ours and bare Bullet's own vehicle, interleaved step by step so both see the same machine.
void BM_LevelStepVsRawBullet(benchmark::State& state)
{
    OurLevel ours;
    RawLevel raw;
    for (int i = 0; i < 150; ++i) raw.step(); // settled and under way, as ours
    double oursNs = 0, rawNs = 0;
    for (auto _ : state) {
        ours.drive();
        const auto t0 = Clock::now();
        ours.engine->physics().step(kStep);
        const auto t1 = Clock::now();
        raw.step();
        const auto t2 = Clock::now();
        oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        rawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursNs / n / 1000.0;
    state.counters["raw_us"] = rawNs / n / 1000.0;
    state.counters["ratio"] = rawNs > 0 ? oursNs / rawNs : 0.0;
    state.counters["car_speed"] = glm::length(ours.car->velocity());
    state.counters["raw_car_speed"] = raw.speed();
    // Both round the same circle: the same turn rate, degrees a second.
    state.counters["turn_dps"] = ours.car->angularVelocity().y * 57.29578f;
    state.counters["raw_turn_dps"] = raw.chassis->getAngularVelocity().y() * 57.29578f;
}
BENCHMARK(BM_LevelStepVsRawBullet);

/// A minute of game time, frame by frame at 60 frames a second, headless.
void BM_DriveOneMinuteHeadless(benchmark::State& state)
{
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OurLevel level;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        level.engine->run(3600, 1.0 / 60.0);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(level.car->velocity());
    }
    state.counters["x_realtime"] = 60.0 * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_DriveOneMinuteHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
