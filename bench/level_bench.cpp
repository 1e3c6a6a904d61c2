// The shipped level scenes played headless by the autopilot, as `--verify-levels` plays them:
// every level of every kind, from its load to its end. What a level costs on one core, next to
// real time, next to its own physics step in the same frames, and next to itself with ten and
// thirty times the static obstacles.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "level_player.h"
#include "platform/physics/physics_world.h"
#include "scenes/level_scene.h"

namespace {

using namespace bench_support;
using game::VehicleType;

constexpr double kBudgetMs = 1000.0 / 60.0;

void report(benchmark::State& state, const PlayStats& s)
{
    state.counters["levels"] = s.levels;
    state.counters["completed"] = s.completed;
    state.counters["game_s"] = s.gameSeconds;
    state.counters["x_realtime"] = s.wallSeconds > 0 ? s.gameSeconds / s.wallSeconds : 0.0;
    state.counters["load_ms"] = s.levels ? s.loadSeconds / s.levels * 1000.0 : 0.0;
    state.counters["frame_us"] = s.playFrameUs();
    state.counters["physics_us"] = s.physicsUs();
    state.counters["frame_per_physics"] = s.physicsSeconds > 0 ? s.playSeconds / s.physicsSeconds : 0.0;
    state.counters["objects"] = static_cast<double>(s.objects);
}

/// Arg: vehicle kind (0 car, 1 bus, 2 truck). Every shipped level of the kind, each from its
/// load (the double load included) to its end, with its first vehicle.
void BM_PlayShippedLevels(benchmark::State& state)
{
    const auto kind = static_cast<VehicleType>(state.range(0));
    const int levels = levelCount(VELMORA_SOURCE_DATA_DIR, kind);
    LevelPlayer player(VELMORA_SOURCE_DATA_DIR);
    PlayStats total;
    for (auto _ : state)
        for (int level = 0; level < levels; ++level) total.add(player.play(kind, level));
    report(state, total);
    state.SetLabel(scenes::kindName(kind));
}
BENCHMARK(BM_PlayShippedLevels)->DenseRange(0, 2)->Iterations(2)->Unit(benchmark::kMillisecond);

/// A copy of the shipped content whose courses hold `factor` times their static obstacles and
/// parked cars: the extra ones stand in a band round the drivable area, which grows to hold
/// them, so the autopilot's route is the same.
struct CrowdedContent {
    bench_support::TempFolder folder;

    explicit CrowdedContent(int factor)
    {
        namespace fs = std::filesystem;
        const fs::path source = VELMORA_SOURCE_DATA_DIR;
        fs::copy(source, folder.path, fs::copy_options::recursive);
        for (auto kind : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) {
            const fs::path file = scenes::levelFile(folder.path, kind);
            nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
            for (auto& level : doc["levels"]) crowd(level, factor);
            std::ofstream(file) << doc.dump(1);
        }
    }

    static void crowd(nlohmann::json& level, int factor)
    {
        // The band: from kGap to kGap + kBand metres outside the course, in a grid of kCell.
        constexpr float kGap = 8.0f, kBand = 60.0f, kCell = 5.0f;
        auto& course = level["course"];
        const float x0 = course["min"][0], z0 = course["min"][1], x1 = course["max"][0], z1 = course["max"][1];
        std::vector<std::pair<float, float>> spots;
        for (float x = x0 - kGap - kBand; x <= x1 + kGap + kBand; x += kCell)
            for (float z = z0 - kGap - kBand; z <= z1 + kGap + kBand; z += kCell)
                if (x < x0 - kGap || x > x1 + kGap || z < z0 - kGap || z > z1 + kGap) spots.emplace_back(x, z);
        std::size_t next = 0;
        auto copies = [&](const char* field) {
            if (!level.contains(field)) return;
            const nlohmann::json originals = level[field];
            for (int k = 1; k < factor; ++k)
                for (nlohmann::json copy : originals) {
                    if (next >= spots.size()) throw std::runtime_error("crowded course: the band is full");
                    copy["position"] = {spots[next].first, spots[next].second};
                    ++next;
                    level[field].push_back(copy);
                }
        };
        copies("obstacles");
        copies("parkedCars");
        const float grow = kGap + kBand + 1.0f;
        course["min"] = {x0 - grow, z0 - grow};
        course["max"] = {x1 + grow, z1 + grow};
    }
};

/// Args: vehicle kind, factor. Each level of the kind as shipped and with `factor` times its
/// static obstacles, one after the other, so both see the same machine. ratio is the crowded
/// play frame over the shipped one; level_ratio compares whole levels, loads included.
void BM_CrowdedLevelVsShipped(benchmark::State& state)
{
    const auto kind = static_cast<VehicleType>(state.range(0));
    const int factor = static_cast<int>(state.range(1));
    const CrowdedContent crowded(factor);
    const int levels = levelCount(VELMORA_SOURCE_DATA_DIR, kind);
    LevelPlayer shippedPlayer(VELMORA_SOURCE_DATA_DIR);
    LevelPlayer crowdedPlayer(crowded.folder.path);
    PlayStats shipped, busy;
    for (auto _ : state)
        for (int level = 0; level < levels; ++level) {
            shipped.add(shippedPlayer.play(kind, level));
            busy.add(crowdedPlayer.play(kind, level));
        }
    state.counters["shipped_frame_us"] = shipped.playFrameUs();
    state.counters["crowded_frame_us"] = busy.playFrameUs();
    state.counters["shipped_physics_us"] = shipped.physicsUs();
    state.counters["crowded_physics_us"] = busy.physicsUs();
    state.counters["ratio"] = shipped.playFrameUs() > 0 ? busy.playFrameUs() / shipped.playFrameUs() : 0.0;
    state.counters["level_ratio"] =
        shipped.wallPerGameSecond() > 0 ? busy.wallPerGameSecond() / shipped.wallPerGameSecond() : 0.0;
    state.counters["shipped_objects"] = static_cast<double>(shipped.objects);
    state.counters["crowded_objects"] = static_cast<double>(busy.objects);
    state.counters["completed"] = busy.completed;
    state.counters["levels"] = busy.levels;
    state.SetLabel(scenes::kindName(kind));
}
BENCHMARK(BM_CrowdedLevelVsShipped)
    ->ArgsProduct({{0, 1, 2}, {10, 30}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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

/// Arg: vehicle kind, level 0. The timed part is one Engine::step of a running level (no
/// frame that loads a scene); a level that ends is started again outside the timing.
void BM_LevelFrameHeadless(benchmark::State& state)
{
    const auto kind = static_cast<VehicleType>(state.range(0));
    platform::Engine engine(configFor(VELMORA_SOURCE_DATA_DIR));
    platform::applySettings(engine);
    platform::Ref<autopilot::Autopilot> pilot;
    auto begin = [&] {
        autopilot::AutoplayRequest request;
        request.kind = kind;
        request.vehicle = 0;
        const auto session = autopilot::startAutoplay(engine, request, true);
        if (!session.error.empty()) throw std::runtime_error(session.error);
        // Past the double load, the vehicle under way.
        for (int i = 0; i < 60 || engine.scenes().hasPendingLoad(); ++i) engine.step(kFrame);
        pilot = engine.scene().findObjectOfType<autopilot::Autopilot>();
    };
    begin();
    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    const auto stepsBefore = engine.physics().stepCount();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.step(kFrame);
        frameMs.push_back(msSince(t0));
        if (!pilot || pilot->outcome() != autopilot::Autopilot::Outcome::Running) {
            state.PauseTiming();
            begin();
            state.ResumeTiming();
        }
    }
    const double physicsSteps = static_cast<double>(engine.physics().stepCount() - stepsBefore);
    // Bare Bullet for the same number of steps, after the measured loop, on the objects of the
    // level as it stands now.
    RawCopy raw(engine.physics().world().bt());
    const int steps = std::max(1, static_cast<int>(physicsSteps));
    const auto r0 = Clock::now();
    for (int i = 0; i < steps; ++i) raw.step();
    const double rawMs = msSince(r0);

    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) {
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
    };
    double sum = 0.0;
    for (double ms : frameMs) sum += ms;
    const double mean = sum / static_cast<double>(frameMs.size());
    const double rawPerFrame = rawMs / steps * (physicsSteps / static_cast<double>(frameMs.size()));
    state.counters["frame_ms"] = mean;
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = sorted.back();
    state.counters["budget_share"] = mean / kBudgetMs;
    state.counters["raw_bullet_ms"] = rawPerFrame;
    state.counters["x_raw_bullet"] = rawPerFrame > 0 ? mean / rawPerFrame : 0.0;
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
    state.counters["bodies"] = engine.physics().world().bt().getNumCollisionObjects();
    state.SetLabel(scenes::kindName(kind));
}
BENCHMARK(BM_LevelFrameHeadless)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
