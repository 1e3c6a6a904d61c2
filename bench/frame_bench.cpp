// One engine frame of a scene whose components do next to nothing: the cost of the frame itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine.h"

namespace {

class Idle final : public platform::Component {
public:
    void update() override {}
};

/// One type, allocated back to back: the kindest case for the memory caches.
void BM_FrameOfIdleComponents(benchmark::State& state)
{
    platform::EngineConfig config;
    config.logEcho = false;
    platform::Engine engine(config);
    const auto count = static_cast<int>(state.range(0));
    engine.scenes().registerScene("Idle", [count](platform::Scene& scene) {
        for (int i = 0; i < count; ++i) scene.createObject("idle " + std::to_string(i)).addComponent<Idle>();
    });
    engine.scenes().loadScene("Idle");
    engine.run(10); // loaded and started
    for (auto _ : state) engine.step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Five kinds of component, of different sizes and hooks, as a level holds them: most do
// something every frame, some only on a physics step or after the others, some only on contact
// or never.
struct Spinner final : platform::Component {
    float angle = 0;
    void update() override { angle += 1.0f; }
};
struct Mover final : platform::Component {
    std::array<float, 48> state{};
    void fixedUpdate() override { state[0] += 1.0f; }
    void update() override { state[1] += 1.0f; }
};
struct Follower final : platform::Component {
    platform::Vec3 offset{0.0f};
    void lateUpdate() override { offset.x += 1.0f; }
};
struct Marker final : platform::Component {
    std::array<char, 24> label{};
};
struct Sensor final : platform::Component {
    int hits = 0;
    void onTriggerEnter(platform::Collider&) override { ++hits; }
};

/// Arg: components. Five kinds in a random mix, one per object, created between the other
/// allocations a scene build makes (meshes, names, data), so they lie spread over the heap as
/// the game's do; then a random half of the objects switched off.
void BM_FrameOfMixedComponents(benchmark::State& state)
{
    platform::EngineConfig config;
    config.logEcho = false;
    platform::Engine engine(config);
    const auto count = static_cast<int>(state.range(0));
    std::vector<std::vector<char>> scenery; // lives as long as the scene, as meshes do
    engine.scenes().registerScene("Mixed", [&](platform::Scene& scene) {
        std::mt19937 random(17);
        std::uniform_int_distribution<int> kind(0, 4), blob(64, 4096);
        std::vector<std::vector<char>> scratch; // freed at the end of the build, leaving holes
        for (int i = 0; i < count; ++i) {
            platform::GameObject& go = scene.createObject("object " + std::to_string(i));
            scenery.emplace_back(static_cast<std::size_t>(blob(random)));
            scratch.emplace_back(static_cast<std::size_t>(blob(random)));
            switch (kind(random)) {
            case 0: go.addComponent<Spinner>(); break;
            case 1: go.addComponent<Mover>(); break;
            case 2: go.addComponent<Follower>(); break;
            case 3: go.addComponent<Marker>(); break;
            default: go.addComponent<Sensor>(); break;
            }
        }
    });
    engine.scenes().loadScene("Mixed");
    engine.step(1.0 / 60.0);
    std::mt19937 random(29);
    std::vector<platform::GameObject*> objects;
    for (const auto& go : engine.scene().objects()) objects.push_back(go.get());
    std::shuffle(objects.begin(), objects.end(), random);
    for (std::size_t i = 0; i < objects.size() / 2; ++i) objects[i]->setActive(false);
    engine.run(10); // started
    for (auto _ : state) engine.step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["active_components"] = static_cast<double>(objects.size() - objects.size() / 2);
}
BENCHMARK(BM_FrameOfMixedComponents)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
