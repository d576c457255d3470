// One frame of the real game with every screen of the scene alive, at 1080 x 2340 with the
// software renderer: the still start menu, the game screen while two fingers pinch the
// picture at its 2.5x limit, and the choice screen while a finger scrolls its list.
//
// Each benchmark runs whole frames and times one part of them: "update" is the frame step
// (input, per-frame work, timers, routines, tweens, layout); "submit" is the draw walk into
// a painter that only takes the calls (what the game itself spends on drawing); "draw" is
// the draw walk into the software renderer, whose pixel work happens as it is called. The counters
// layouts/frame and rasterised/frame are the text lines laid out and drawn into pixels
// anew per frame: both 0 shows that unchanged text is neither laid out nor rendered again.
//
//   build/bench/bench_game_frame [--benchmark_filter=Pinch]
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "BenchGame.h"
#include "platform/render/Painter.h"
#include "platform/scene/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace {

using benchgame::Game;
using benchgame::SubmitOnlyPainter;
using clock_type = std::chrono::steady_clock;

enum class Part { Update, Submit, Draw };

engine::Vec2 ToScreen(Game& g, float x, float y) { return engine::Vec2{x, y} * engine::Canvas::MainScale(g.Rt().GetScene()); }

// Runs frames of a scene: move(i) gives the input of frame i before it runs.
void RunFrames(benchmark::State& state, Game& g, Part part, const std::function<void(long)>& move) {
    SubmitOnlyPainter submit(g.Rt().ScreenSize());
    // Settle: the first frames of a scene fill the caches once.
    for (long i = 0; i < 30; ++i) {
        move(i);
        g.Frame();
        g.Draw();
        g.Rt().Draw(submit);
    }
    const auto layouts0 = engine::Text::LayoutsRun();
    const auto rendered0 = g.Painter().LinesRendered();
    long i = 30;
    for (auto _ : state) {
        move(i++);
        const auto t0 = clock_type::now();
        g.Frame();
        const auto t1 = clock_type::now();
        // The software renderer fills pixels as it is called (tens of ms a frame): only the
        // draw part pays for it.
        if (part == Part::Draw) g.Draw();
        else g.Rt().Draw(submit);
        const auto t2 = clock_type::now();
        state.SetIterationTime(std::chrono::duration<double>(part == Part::Update ? t1 - t0 : t2 - t1).count());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["layouts/frame"] = static_cast<double>(engine::Text::LayoutsRun() - layouts0) / frames;
    if (part == Part::Draw)
        state.counters["rasterised/frame"] = static_cast<double>(g.Painter().LinesRendered() - rendered0) / frames;
    if (part != Part::Draw) state.counters["text lines/frame"] = static_cast<double>(submit.lines) / (frames + 30);
}

Part PartOf(const benchmark::State& state) { return static_cast<Part>(state.range(0)); }

void BM_StartMenu(benchmark::State& state) {
    Game g;
    g.ToStartMenu();
    RunFrames(state, g, PartOf(state), [](long) {});
}

void BM_GamePinch(benchmark::State& state) {
    Game g;
    g.ToStartMenu();
    g.ToGameScreen();
    // Two fingers on the picture (canvas rect [20, 341.3, 600, 800]) spread until it is at
    // its 2.5x limit, then keep moving a little apart and together.
    auto& in = g.Rt().GetInput();
    const float cx = 320, cy = 741;
    in.TouchDown(0, ToScreen(g, cx - 40, cy));
    in.TouchDown(1, ToScreen(g, cx + 40, cy));
    g.Frame();
    for (int k = 1; k <= 20; ++k) {
        in.TouchMove(0, ToScreen(g, cx - 40 - 6.f * k, cy));
        in.TouchMove(1, ToScreen(g, cx + 40 + 6.f * k, cy));
        g.Frame();
    }
    engine::Object* picture = g.Rt().GetScene().Find("Canvas/GamePanel/UI/GameImageMask/GameImage");
    if (!picture || picture->Rect().localScale.x < 2.49f) {
        state.SkipWithError("the pinch did not reach 2.5x");
        return;
    }
    RunFrames(state, g, PartOf(state), [&](long i) {
        const float wobble = (i % 2) ? 0.25f : 0.f;
        in.TouchMove(0, ToScreen(g, cx - 160 - wobble, cy + 0.5f * static_cast<float>(i % 3)));
        in.TouchMove(1, ToScreen(g, cx + 160 + wobble, cy));
    });
    state.counters["scale"] = picture->Rect().localScale.x;
}

void BM_ChoiceScroll(benchmark::State& state) {
    Game g;
    g.ToStartMenu();
    g.ToGameScreen();
    g.Run("click Canvas/GamePanel/UI/BackBtn");
    g.Run("wait 1");
    engine::Object* list = g.Rt().GetScene().Find("Canvas/ChoiceLevelPanel/Stage Scroll View");
    if (!list || !list->ActiveInHierarchy()) {
        state.SkipWithError("the choice screen did not open");
        return;
    }
    auto& in = g.Rt().GetInput();
    in.TouchDown(0, ToScreen(g, 320, 560));
    g.Frame();
    // Up and down by 4 canvas units a frame, 40 frames each way.
    RunFrames(state, g, PartOf(state), [&](long i) {
        const long phase = i % 80;
        const float y = 560 + 4.f * static_cast<float>(phase < 40 ? phase : 80 - phase);
        in.TouchMove(0, ToScreen(g, 320, y));
    });
}

// StartMenu/update, StartMenu/submit, StartMenu/draw, GamePinch/update, ...
const bool registered = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> scenes[] = {
        {"StartMenu", BM_StartMenu}, {"GamePinch", BM_GamePinch}, {"ChoiceScroll", BM_ChoiceScroll}};
    const char* parts[] = {"update", "submit", "draw"};
    for (const auto& [name, fn] : scenes)
        for (int p = 0; p < 3; ++p)
            benchmark::RegisterBenchmark((std::string(name) + "/" + parts[p]).c_str(), fn)
                ->Arg(p)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
