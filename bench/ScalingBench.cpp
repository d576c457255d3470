// How the content's size weighs: 1, 10, 100 and 1,000 generated cases of twelve stages of
// four questions (48,000 questions at the top), each question a real one's text. For each
// size: the content load (the configuration and every case file, as the game manager
// loads them at start), the unlock pass with the whole content solved but the last stage,
// and the start of the real scene on that content, whose choice screen builds one entry
// per case and counts the solved questions; then the choice screen shown, which refreshes
// every entry. The per_case counter is the time per case: flat when nothing is quadratic.
//
//   build/bench/bench_scaling [--benchmark_filter=Load]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

#include <nlohmann/json.hpp>

#include "BenchGame.h"
#include "core/GameDataManager.h"
#include "core/PanelName.h"
#include "core/PersonData.h"
#include "core/UIGameManager.h"
#include "platform/scene/Object.h"
#include "platform/services/Log.h"
#include "platform/store/MemoryStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kStages = 12, kQuestions = 4;

// An asset folder: the build's, with the content replaced by `cases` generated cases.
class GeneratedAssets {
public:
    explicit GeneratedAssets(int cases) {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("casebook-scaling-" + std::to_string(cases) + "-" + std::to_string(rd()));
        const fs::path from = benchgame::Game::BuildAssets();
        fs::create_directories(dir_ / "Resources" / "Json" / "StageNum");
        fs::create_directories(dir_ / "Resources" / "Json" / "En");
        for (const char* d : {"Scenes", "Fonts", "StreamingAssets"}) fs::create_directory_symlink(from / d, dir_ / d);
        for (const auto& e : fs::directory_iterator(from / "Resources"))
            if (e.path().filename() != "Json") fs::create_symlink(e.path(), dir_ / "Resources" / e.path().filename());
        // The questions of the real first case, their texts as long as real ones.
        const json real = json::parse(std::ifstream(from / "Resources/Json/En/Case1.json"));
        std::vector<json> questions;
        for (const auto& s : real.at("stage"))
            for (const auto& q : s.at("section")) questions.push_back(q);
        json config{{"stageNum", cases}, {"stage", json::array()}};
        for (int c = 1; c <= cases; ++c) {
            const std::string path = "Json/En/Case" + std::to_string(c);
            config["stage"].push_back(
                {{"stageId", c}, {"CnStagePath", path}, {"EnStagePath", path}, {"RuStagePath", ""}, {"sectionNum", kStages}});
            json file{{"stage", json::array()}};
            for (int s = 1; s <= kStages; ++s) {
                json stage{{"stageId", s}, {"stageName", "Case " + std::to_string(c) + ", stage " + std::to_string(s)},
                           {"illust", "Stage1_1.png"}, {"section", json::array()}};
                for (int q = 1; q <= kQuestions; ++q) {
                    json question = questions[static_cast<std::size_t>((s * kQuestions + q) % questions.size())];
                    question["sectionId"] = q;
                    stage["section"].push_back(question);
                }
                file["stage"].push_back(stage);
            }
            std::ofstream(dir_ / "Resources" / (path + ".json")) << file.dump(2);
        }
        std::ofstream(dir_ / "Resources/Json/StageNum/StageConfig.json") << config.dump(2);
    }
    ~GeneratedAssets() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& Dir() const { return dir_; }

private:
    fs::path dir_;
};

GeneratedAssets& Assets(int cases) {
    static std::map<int, std::unique_ptr<GeneratedAssets>> made;
    auto& a = made[cases];
    if (!a) a = std::make_unique<GeneratedAssets>(cases);
    return *a;
}

void PerCase(benchmark::State& state, int cases) {
    state.counters["per_case"] = benchmark::Counter(cases, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["questions"] = cases * kStages * kQuestions;
}

// A manager outside any scene, loading as the game's does.
struct Loader {
    explicit Loader(int cases) : rt(Assets(cases).Dir()) {
        engine::Log::SetConsole(false);
        manager = holder.AddComponent<casebook::UIGameManager>();
        manager->language = "En";
    }
    void Load() {
        casebook::GameDataManager::Instance().jsonDataList.clear();
        engine::Log::Clear();
        manager->Init();
    }
    engine::Runtime rt;
    engine::Object holder{"UIGameManager"};
    casebook::UIGameManager* manager;
};

void BM_ContentLoad(benchmark::State& state) {
    const int cases = static_cast<int>(state.range(0));
    Loader l(cases);
    for (auto _ : state) l.Load();
    if (casebook::GameDataManager::Instance().jsonDataList.size() != static_cast<std::size_t>(cases))
        state.SkipWithError("not every case loaded");
    PerCase(state, cases);
    casebook::GameDataManager::Instance().jsonDataList.clear();
}

void BM_UnlockPass(benchmark::State& state) {
    const int cases = static_cast<int>(state.range(0));
    Loader l(cases);
    l.Load();
    l.manager->maxJsonId = cases, l.manager->maxStageId = kStages, l.manager->maxSectionId = kQuestions;
    for (auto _ : state) l.manager->OpenLevel();
    PerCase(state, cases);
    casebook::GameDataManager::Instance().jsonDataList.clear();
}

// The real scene on the content: its load and first frame (content load, unlock pass, the
// choice screen's entries and counts), with the progress at the last case.
void BM_SceneStart(benchmark::State& state) {
    const int cases = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto store = std::make_unique<engine::MemoryStore>();
            store->SetInt(casebook::PersonData::maxJsonId, cases);
            store->SetInt(casebook::PersonData::CurrentJsonId, cases);
            benchgame::Options o;
            o.assets = Assets(cases).Dir();
            o.store = std::move(store);
            benchgame::Game g(std::move(o));
            state.ResumeTiming();
            g.Start();
            state.PauseTiming();
            const auto* choice = casebook::UIGameManager::Instance().GetObj(casebook::PanelName::ChoiceLevelPanel);
            if (!choice->Find("Stage Scroll View/Viewport/Content/Stage" + std::to_string(cases)))
                state.SkipWithError("the choice screen has not every case");
        }
        state.ResumeTiming();
    }
    PerCase(state, cases);
}

// The choice screen shown (every entry refreshed) and hidden again.
void BM_ChoiceShow(benchmark::State& state) {
    const int cases = static_cast<int>(state.range(0));
    benchgame::Options o;
    o.assets = Assets(cases).Dir();
    benchgame::Game g(std::move(o));
    g.Start();
    auto& m = casebook::UIGameManager::Instance();
    for (auto _ : state) {
        m.OpenPanel(casebook::PanelName::ChoiceLevelPanel);
        m.ClosePanel(casebook::PanelName::ChoiceLevelPanel);
    }
    PerCase(state, cases);
}

// A frame of the shown choice screen (update and draw submission) while a finger scrolls:
// every entry is laid out and walked, the ones outside the list's mask too.
void BM_ChoiceFrame(benchmark::State& state) {
    const int cases = static_cast<int>(state.range(0));
    benchgame::Options o;
    o.assets = Assets(cases).Dir();
    benchgame::Game g(std::move(o));
    g.Start();
    casebook::UIGameManager::Instance().OpenPanel(casebook::PanelName::ChoiceLevelPanel);
    g.Frame();
    benchgame::SubmitOnlyPainter submit(g.Rt().ScreenSize());
    auto& in = g.Rt().GetInput();
    in.TouchDown(0, {540, 900});
    long i = 0;
    for (auto _ : state) {
        const long phase = i++ % 80;
        in.TouchMove(0, {540, 900 + 6.f * static_cast<float>(phase < 40 ? phase : 80 - phase)});
        g.Frame();
        g.Rt().Draw(submit);
    }
    PerCase(state, cases);
}

BENCHMARK(BM_ContentLoad)->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnlockPass)->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneStart)->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChoiceShow)->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChoiceFrame)->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
