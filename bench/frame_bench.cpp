// One engine frame of a scene whose components do nothing: the cost of the frame itself.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

class Idle final : public platform::Component {
public:
    void update() override {}
};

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

} // namespace
