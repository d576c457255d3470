// What lets the windowed game sleep: the runtime's next change without input, from every
// source of change the engine knows, so that a still screen waits and nothing that is due
// is slept through.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "platform/PlatformTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tweening.h"

namespace {

using engine::Component;
using engine::Object;
using engine::Routine;
using engine::Runtime;
using ptest::EngineTest;

// Infinity stands for no change due at any time. It equals itself, so plain == works on it, and it
// compares later than every real deadline.
constexpr double kNone = std::numeric_limits<double>::infinity();

class IdleTest : public EngineTest {};

Routine WaitFor(float seconds) { co_await engine::Wait(seconds); }
Routine WaitNextFrame() { co_await engine::NextFrame(); }
// The condition never holds, so the routine has to be polled again each frame and keeps the
// runtime awake.
Routine WaitNever() { co_await engine::WaitUntil([] { return false; }); }

// A component whose creation step runs a piece of test code.
class Maker : public Component {
public:
    std::function<void(Maker&)> atAwake;
    void Awake() override {
        // The tests add Makers without setting the function, and calling an empty std::function
        // throws.
        if (atAwake) atAwake(*this);
    }
};

TEST_F(IdleTest, EachSourceOfChangeSetsTheNextFrameAndAStillSceneWaitsForInput) {
    struct Case {
        const char* what;
        // Set up on a started component of a still scene, two frames in.
        std::function<void(Runtime&, Component&)> setUp;
        // Zero means that a frame is due right away.
        double after;  // seconds after the current time; kNone: only input
    };
    const Case cases[] = {
        {"nothing", [](Runtime&, Component&) {}, kNone},
        {"a timer in a second", [](Runtime&, Component& c) { c.Invoke("intro", 1.f, [] {}); }, 1.0},
        {"the earlier of two timers", [](Runtime&, Component& c) { c.Invoke("late", 3.f, [] {}); c.Invoke("soon", 0.25f, [] {}); }, 0.25},
        {"a timer whose component is gone",
         [](Runtime& rt, Component& c) {
             // Destroying the component and running a frame must take its timer along; a leftover
             // one would still report a deadline here.
             c.Invoke("orphan", 1.f, [] {});
             rt.Destroy(&c);
             rt.Frame(ptest::kDt);
         },
         kNone},
        {"a routine waiting half a second", [](Runtime&, Component& c) { c.StartRoutine(WaitFor(0.5f)); }, 0.5},
        {"a routine waiting for the next frame", [](Runtime&, Component& c) { c.StartRoutine(WaitNextFrame()); }, 0},
        {"a routine polling a condition", [](Runtime&, Component& c) { c.StartRoutine(WaitNever()); }, 0},
        {"a running tween",
         [](Runtime&, Component& c) { engine::TweenLocalX(c.GetObject(), 100, 1.f); },
         0},
        {"a queued touch", [](Runtime& rt, Component&) { rt.GetInput().TouchDown(0, {10, 10}); }, 0},
        {"a finger held down",
         [](Runtime& rt, Component&) {
             // The two frames use up the queued touch, so what remains to keep the runtime awake
             // is the finger that has not been lifted.
             rt.GetInput().TouchDown(0, {10, 10});
             rt.Frame(ptest::kDt);
             rt.Frame(ptest::kDt);
         },
         0},
        {"a queued back key", [](Runtime& rt, Component&) { rt.GetInput().PressKey(engine::Key::Back); }, 0},
        {"a host message", [](Runtime& rt, Component&) { rt.GetHost().SendMessage("Root", "Ping"); }, 0},
        {"a scene to load", [](Runtime& rt, Component&) { rt.LoadScene("Test"); }, 0},
        {"a file request in flight", [](Runtime& rt, Component&) { rt.GetWebRequests().Get("Test.txt"); }, 0},
        {"a component added that has yet to start", [](Runtime&, Component& c) { c.GetObject()->AddComponent<Maker>(); }, 0},
        {"a component that asked for the next frame",
         [](Runtime&, Component& c) { c.GetObject()->GetScene()->RequestFrame(); },
         0},
    };
    // Written before the loop because the row that loads a scene asks for it by name.
    assets_.Scene("Test", R"({"name": "Test", "objects": []})");
    for (const Case& c : cases) {
        // Each row gets a runtime of its own, so timers, touches or requests from one row cannot
        // disturb the next.
        Runtime rt(assets_.Dir());
        Object* root = rt.GetScene().AddRoot(std::make_unique<Object>("Root"));
        root->AddComponent<engine::Image>();
        Component* host = root->AddComponent<Maker>();
        rt.Frame(ptest::kDt);
        rt.Frame(ptest::kDt);
        // Checked before the set-up: if the bare scene already wanted a frame, the rows expecting
        // 0 would pass for the wrong reason.
        ASSERT_EQ(rt.NextChange(), kNone) << c.what << ": the still scene itself";
        c.setUp(rt, *host);
        const double next = rt.NextChange();
        // Infinity is compared exactly, since a difference of two infinities is not a number.
        // Finite results are absolute clock times, so the current time is taken off first.
        if (c.after == kNone) EXPECT_EQ(next, kNone) << c.what;
        else EXPECT_NEAR(next - rt.GetClock().Time(), c.after, 1e-6) << c.what;
    }
}

TEST_F(IdleTest, OneFrameAsLongAsTheSleepRunsWhatFellDueAndTheSceneIsStillAgain) {
    std::vector<double> fired;
    Object* root = NewRoot("Intro");
    auto* maker = root->AddComponent<Maker>();
    // Lets the component start before it is given a timer and a routine.
    Frames(1);
    maker->Invoke("intro", 1.f, [&] { fired.push_back(rt_.GetClock().Time()); });
    maker->StartRoutine(WaitFor(0.4f));
    const double start = rt_.GetClock().Time();
    // The loop sleeps from one deadline to the next, one frame each.
    for (int i = 0; i < 2; ++i) rt_.Frame(static_cast<float>(rt_.NextChange() - rt_.GetClock().Time()));
    // The first sleep ends at 0.4 with the routine, the second covers the remaining 0.6 up to the
    // timer. Frame takes a float, so the sums are compared with a small tolerance.
    EXPECT_NEAR(rt_.GetClock().Time() - start, 1.0, 1e-6);
    ASSERT_EQ(fired.size(), 1u);
    // The callback sees the clock at its own deadline, already moved on by the long frame.
    EXPECT_NEAR(fired[0] - start, 1.0, 1e-6);
    // The finished routine is gone from the list, and with the timer fired as well nothing is left
    // to wake for.
    EXPECT_EQ(rt_.GetRoutines().Count(), 0u);
    EXPECT_EQ(rt_.NextChange(), kNone);
}

}  // namespace
