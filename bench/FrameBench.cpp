// What one frame of the engine costs: empty, with a few hundred widgets, with a finger
// moving over them (raycasts and pointer events), and the layout pass on its own.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/Runtime.h"
#include "platform/ui/EngineComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayout.h"
#include "platform/ui/VisibilityGroup.h"

namespace {

using namespace engine;

// Game seconds handed to each frame; the time the frame really takes does not change it.
constexpr float kFrame = 1.f / 60.f;

// A screen-like tree: panels with a group each, rows of an image, a label and a button.
void BuildWidgets(Runtime& rt, int widgets) {
    auto canvas = std::make_unique<Object>("Canvas");
    canvas->AddComponent<Canvas>();
    Object* root = rt.GetScene().AddRoot(std::move(canvas));
    int made = 0;
    // A full panel counts 20 rows of 3, so 60 widgets, and 300 fills five panels. The last row is
    // always finished, which rounds the total up: 100 gives 34 rows, 102 widgets, in panels of 20
    // and 14.
    for (int p = 0; made < widgets; ++p) {
        auto panel = std::make_unique<Object>("Panel" + std::to_string(p));
        panel->Rect().sizeDelta = {600, 1000};
        panel->AddComponent<VisibilityGroup>();
        panel->AddComponent<VerticalLayout>();
        // The tree takes ownership here, and the returned pointer is what the rows are added to.
        Object* pp = root->AddChild(std::move(panel));
        for (int r = 0; r < 20 && made < widgets; ++r) {
            auto row = std::make_unique<Object>("Row" + std::to_string(r));
            row->Rect().sizeDelta = {560, 48};
            row->AddComponent<Image>();
            row->AddComponent<Button>();
            auto label = std::make_unique<Object>("Label");
            label->Rect().anchorMin = {0, 0};
            label->Rect().anchorMax = {1, 1};
            label->Rect().sizeDelta = {0, 0};
            label->AddComponent<Text>()->SetText("线索 " + std::to_string(r) + " · Clue");
            row->AddChild(std::move(label));
            pp->AddChild(std::move(row));
            // Counts the image, button and label, though the row is only two objects.
            made += 3;
        }
    }
}

// No scene or widgets: the fixed cost contained in the other results.
void BM_EmptyFrame(benchmark::State& state) {
    Runtime rt(std::filesystem::temp_directory_path());
    for (auto _ : state) rt.Frame(kFrame);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithWidgets(benchmark::State& state) {
    RegisterEngineComponents();
    Runtime rt(std::filesystem::temp_directory_path());
    BuildWidgets(rt, static_cast<int>(state.range(0)));
    // One frame outside the timing takes the first-time work of a new tree.
    rt.Frame(kFrame);
    for (auto _ : state) rt.Frame(kFrame);
    state.SetLabel(std::to_string(state.range(0)) + " widgets");
}
BENCHMARK(BM_FrameWithWidgets)->Arg(100)->Arg(300)->Arg(600);

void BM_FrameWithFingerMoving(benchmark::State& state) {
    RegisterEngineComponents();
    Runtime rt(std::filesystem::temp_directory_path());
    BuildWidgets(rt, static_cast<int>(state.range(0)));
    rt.Frame(kFrame);
    // The finger goes down before timing starts, so the loop measures moves of a held touch only.
    rt.GetInput().TouchDown(0, {540, 960});
    rt.Frame(kFrame);
    float y = 960;
    for (auto _ : state) {
        // From 960 the finger advances 7 a frame up to 1506, the first value past 1500, then jumps
        // back to 400. The position differs every frame, so there is always a move to handle.
        y = y > 1500 ? 400 : y + 7;
        rt.GetInput().TouchMove(0, {540, y});
        rt.Frame(kFrame);
    }
    state.SetLabel(std::to_string(state.range(0)) + " widgets");
}
BENCHMARK(BM_FrameWithFingerMoving)->Arg(300);

// Press and release alternate at one point, so a tap spans two iterations and the reported time
// averages both kinds of frame.
void BM_TapsOverWidgets(benchmark::State& state) {
    RegisterEngineComponents();
    Runtime rt(std::filesystem::temp_directory_path());
    BuildWidgets(rt, 300);
    rt.Frame(kFrame);
    bool down = false;
    for (auto _ : state) {
        if (down) rt.GetInput().TouchUp(0, {540, 900});
        else rt.GetInput().TouchDown(0, {540, 900});
        down = !down;
        rt.Frame(kFrame);
    }
}
BENCHMARK(BM_TapsOverWidgets);

}  // namespace

BENCHMARK_MAIN();
