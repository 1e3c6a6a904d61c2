// A level scene as the game builds it, played headless by the autopilot: the cost of one whole
// frame (input, components, routines, physics with its contact events, cameras) and how many
// seconds of game time one second of this machine plays. Compared in the same run with the frame
// budget of 16.7 ms, real time, and bare Bullet stepping a copy of the same collision objects.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "game/saved_keys.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "scenes/autopilot.h"
#include "scenes/level_data.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/vehicle_data.h"

namespace {

using Clock = std::chrono::steady_clock;
using game::VehicleType;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

/// One engine with the level scenes of every kind, each with the autopilot at the wheel.
struct LevelRig {
    std::unique_ptr<platform::Engine> engine;
    VehicleType kind;
    int level;

    LevelRig(VehicleType k, int lv) : kind(k), level(lv)
    {
        platform::EngineConfig config;
        config.logEcho = false;
        config.contentDir = VELMORA_SOURCE_DATA_DIR;
        engine = std::make_unique<platform::Engine>(config);
        platform::applySettings(*engine);
        scenes::registerScenes(*engine);
        std::string error;
        const auto levels = scenes::loadLevelSet(scenes::levelFile(config.contentDir, kind), kind, error);
        if (!levels) throw std::runtime_error(error);
        const scenes::LevelData data = levels->levels.at(static_cast<std::size_t>(level));
        const scenes::VehicleSpec entry = scenes::loadVehicles(config.contentDir, kind).vehicles.front();
        engine->scenes().registerScene(scenes::levelSceneName(kind), [k = kind, data, entry](platform::Scene& scene) {
            scenes::buildLevelScene(scene, k);
            auto& pilot = scene.createObject("Autopilot").addComponent<scenes::Autopilot>();
            pilot.level = data;
            pilot.vehicle = entry;
        });
        auto& s = engine->store();
        s.setInt("FirstRun", 3);
        s.setInt("Controll", 1);
        s.setInt(*game::keys::levelsUnlocked(kind), level + 1);
        s.setInt(*game::keys::chosenLevel(kind), level);
        s.setInt(*game::keys::owned(kind, 0), 3);
    }

    /// Loads the level and runs it past its double load until the vehicle is under way.
    void load()
    {
        engine->scenes().loadScene(scenes::levelSceneName(kind));
        for (int i = 0; i < 60 || engine->scenes().hasPendingLoad(); ++i) engine->step(kFrame);
    }
    bool running()
    {
        const auto* pilot = engine->scene().findObjectOfType<scenes::Autopilot>();
        return pilot && pilot->outcome() == scenes::Autopilot::Outcome::Running;
    }
    btDiscreteDynamicsWorld& bullet() { return engine->physics().world().bt(); }
};

/// A bare Bullet world holding copies of the collision objects of ours (same shapes, poses,
/// masses and filters), stepped as Bullet steps out of the box: no wheels, no events.
struct RawCopy {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit RawCopy(btDiscreteDynamicsWorld& ours)
    {
        world.setGravity(ours.getGravity());
        for (int i = 0; i < ours.getNumCollisionObjects(); ++i) {
            btCollisionObject* o = ours.getCollisionObjectArray()[i];
            const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
            const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
            btRigidBody* body = btRigidBody::upcast(o);
            if (body && body->getInvMass() > 0.0f) {
                btRigidBody::btRigidBodyConstructionInfo info(1.0f / body->getInvMass(), nullptr, body->getCollisionShape(),
                                                              body->getLocalInertia());
                auto copy = std::make_unique<btRigidBody>(info);
                copy->setWorldTransform(body->getWorldTransform());
                copy->setLinearVelocity(body->getLinearVelocity());
                copy->setAngularVelocity(body->getAngularVelocity());
                copy->setCollisionFlags(body->getCollisionFlags());
                world.addRigidBody(copy.get(), group, mask);
                objects.push_back(std::move(copy));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(o->getCollisionShape());
                copy->setWorldTransform(o->getWorldTransform());
                copy->setCollisionFlags(o->getCollisionFlags());
                world.addCollisionObject(copy.get(), group, mask);
                objects.push_back(std::move(copy));
            }
        }
    }
    ~RawCopy()
    {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void step() { world.stepSimulation(0.02f, 1, 0.02f); }
};

/// Arg: vehicle kind (0 car, 1 bus, 2 truck), level 0. The timed part is one Engine::step of a
/// running level; a level that ends is loaded again outside the timing.
void BM_LevelFrameHeadless(benchmark::State& state)
{
    LevelRig rig(static_cast<VehicleType>(state.range(0)), 0);
    rig.load();
    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    const auto stepsBefore = rig.engine->physics().stepCount();
    double rawMs = 0.0;
    int rawSteps = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rig.engine->step(kFrame);
        frameMs.push_back(msSince(t0));
        if (!rig.running()) {
            state.PauseTiming();
            rig.load();
            state.ResumeTiming();
        }
    }
    const double physicsSteps = static_cast<double>(rig.engine->physics().stepCount() - stepsBefore);
    // Bare Bullet for the same number of steps, after the measured loop, on the objects of the
    // level as it stands now (a reload in the loop frees the shapes of the earlier copy).
    RawCopy raw(rig.bullet());
    const int steps = std::max(1, static_cast<int>(physicsSteps));
    const auto r0 = Clock::now();
    for (int i = 0; i < steps; ++i) raw.step();
    rawMs = msSince(r0);
    rawSteps = steps;

    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))]; };
    double sum = 0.0;
    for (double ms : frameMs) sum += ms;
    const double mean = sum / static_cast<double>(frameMs.size());
    const double rawPerFrame = rawMs / rawSteps * (physicsSteps / static_cast<double>(frameMs.size()));
    state.counters["frame_ms"] = mean;
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = sorted.back();
    state.counters["budget_share"] = mean / kBudgetMs;
    state.counters["raw_bullet_ms"] = rawPerFrame;
    state.counters["x_raw_bullet"] = rawPerFrame > 0 ? mean / rawPerFrame : 0.0;
    state.counters["objects"] = static_cast<double>(rig.engine->scene().objectCount());
    state.counters["bodies"] = rig.bullet().getNumCollisionObjects();
}
BENCHMARK(BM_LevelFrameHeadless)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

/// Arg: vehicle kind, level 0, played from load to its end by the autopilot (three times).
/// x_realtime is game seconds per wall second; raw_x_realtime is bare Bullet stepping a copy of
/// the level's collision objects for the same number of steps.
void BM_LevelSimulatedSecondsPerWallSecond(benchmark::State& state)
{
    const auto kind = static_cast<VehicleType>(state.range(0));
    double wall = 0.0, game = 0.0, rawWall = 0.0;
    int completed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelRig rig(kind, 0);
        rig.engine->scenes().loadScene(scenes::levelSceneName(kind));
        state.ResumeTiming();
        const auto t0 = Clock::now();
        const double gameBefore = rig.engine->time().time();
        const auto stepsBefore = rig.engine->physics().stepCount();
        for (int frame = 0; frame < 10 * 60 * 60; ++frame) {
            rig.engine->step(kFrame);
            if (frame > 120 && !rig.engine->scenes().hasPendingLoad() && !rig.running()) break;
        }
        wall += msSince(t0) / 1000.0;
        game += rig.engine->time().time() - gameBefore;
        state.PauseTiming();
        completed += rig.engine->scene().findObjectOfType<scenes::Autopilot>()->outcome() ==
                             scenes::Autopilot::Outcome::Completed
                         ? 1
                         : 0;
        RawCopy raw(rig.bullet());
        const auto steps = rig.engine->physics().stepCount() - stepsBefore;
        const auto r0 = Clock::now();
        for (unsigned long long i = 0; i < steps; ++i) raw.step();
        rawWall += msSince(r0) / 1000.0;
        state.ResumeTiming();
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = game / wall;
    state.counters["raw_x_realtime"] = rawWall > 0 ? game / rawWall : 0.0;
    state.counters["completed"] = completed;
}
BENCHMARK(BM_LevelSimulatedSecondsPerWallSecond)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
