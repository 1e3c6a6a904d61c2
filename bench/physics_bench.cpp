// The physics step of a parking level's world: a car on four wheels, 30 obstacles, 4 parked cars
// and the level's trigger volumes. Our whole step (wheels, pose write-back, contact events) next
// to bare Bullet stepping the same bodies, interleaved in one loop; and a minute of driving.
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

/// The same bodies in a bare Bullet world: the chassis is carried round the same circle.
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
    float angle = 0.0f;

    explicit RawLevel(bool refreshStaticBounds = true)
    {
        world.setForceUpdateAllAabbs(refreshStaticBounds);
        auto add = [&](btCollisionShape* shape, Vec3 at, bool trigger) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
            if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        };
        add(&plane, Vec3(0.0f), false);
        for (const Box& b : levelBoxes()) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            add(shapes.back().get(), b.centre, b.trigger);
        }
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0)), &shell);
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 2.1f)), &marker);
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, -2.1f)), &marker);
        btVector3 inertia;
        compound.calculateLocalInertia(1500.0f, inertia);
        chassis = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1500.0f, nullptr, &compound, inertia));
        chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(kCircle, 0.5f, 0)));
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());
        chassis->setGravity(btVector3(0, 0, 0));
    }

    void step()
    {
        // 4 m/s round the circle, turning with it.
        const float w = 4.0f / kCircle;
        angle += w * kStep;
        chassis->setLinearVelocity(btVector3(-std::sin(angle), 0, std::cos(angle)) * 4.0f);
        chassis->setAngularVelocity(btVector3(0, -w, 0));
        world.stepSimulation(kStep, 1, kStep);
    }
};

/// Arg 1: bare Bullet as it comes; arg 0: with static bounds left alone, as our world runs it.
void BM_LevelStepVsRawBullet(benchmark::State& state)
{
    OurLevel ours;
    RawLevel raw(state.range(0) != 0);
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
}
BENCHMARK(BM_LevelStepVsRawBullet)->Arg(1)->Arg(0);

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
