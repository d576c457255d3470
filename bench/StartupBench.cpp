// The start-up's own share, in this process: reading the main scene file, building its
// objects and running the first frame (creation and start steps), as the game does once at
// launch and again at every language switch. The whole process against a bare SDL program
// is bench/startup.sh.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Setup.h"
#include "core/GameDataManager.h"
#include "platform/Runtime.h"
#include "platform/services/Log.h"

namespace {

void BM_LoadMainScene(benchmark::State& state) {
    casebook::RegisterAllComponents();
    engine::Log::SetConsole(false);
    const std::filesystem::path assets = std::filesystem::path(CASEBOOK_BINARY_DIR) / "assets";
    if (!std::filesystem::exists(assets / "Scenes" / "Main.scene.json")) {
        state.SkipWithError("build the assets first (build/assets)");
        return;
    }
    for (auto _ : state) {
        // The content list outlives a scene in the game; a fresh launch starts it empty.
        casebook::GameDataManager::Instance().jsonDataList.clear();
        engine::Log::Clear();
        engine::Runtime rt(assets);
        rt.LoadSceneNow("Main");
        rt.Frame(1.f / 60);
    }
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
