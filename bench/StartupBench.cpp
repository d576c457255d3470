// The start-up baseline: reading the main scene file, building its objects and running the
// first frame (creation and start steps), as the game does once at launch and again at
// every language switch.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/Runtime.h"
#include "platform/ui/EngineComponents.h"

namespace {

void BM_LoadMainScene(benchmark::State& state) {
    engine::RegisterEngineComponents();
    const std::filesystem::path assets = std::filesystem::path(CASEBOOK_BINARY_DIR) / "assets";
    if (!std::filesystem::exists(assets / "Scenes" / "Main.scene.json")) {
        state.SkipWithError("build the assets first (build/assets)");
        return;
    }
    for (auto _ : state) {
        engine::Runtime rt(assets);
        rt.LoadSceneNow("Main");
        rt.Frame(1.f / 60);
    }
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
