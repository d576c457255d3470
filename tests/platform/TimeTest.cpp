// Game time: one-shot timers by name, routines that wait across frames, and tweens with their
// completion actions; each in the frame it is due, each dying with what owns it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Tweening.h"
#include "platform/PlatformTestSupport.h"

namespace {

using engine::Ease;
using engine::Image;
using engine::Object;
using engine::Routine;
using engine::Vec2;
using ptest::EngineTest;
using ptest::Journal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs a piece of test code as its start step, so that what it sets up begins inside a frame.
class Host : public engine::Component {
public:
    // Left empty, it makes Start do nothing. A test that uses it sets it before the object's first
    // frame, since Start is where it is called.
    std::function<void(Host&)> atStart;
    void Start() override {
        // Calling an empty std::function throws, and most hosts here are given no start code.
        if (atStart) atStart(*this);
    }
};

// Reads the current runtime rather than the fixture's. The tests that build a runtime of their own
// expect numbers counted from its frame 0, so Current() has to mean that one while it lives.
long long FrameNow() { return engine::Runtime::Current().GetClock().Frame(); }

// Joins what happened and the frame it happened in into one entry, such as "fire@30", so a single
// ElementsAre checks the order, the frame and that nothing ran twice.
void Note(const std::string& what) { Journal().push_back(what + "@" + std::to_string(FrameNow())); }

// Notes when the routine's frame is freed, however the routine ends.
struct FreedNote {
    std::string name;
    // As a local of a coroutine it is destroyed with the coroutine's frame, even when the routine
    // is dropped at a wait and never reaches its end. That makes the freeing visible in the
    // journal.
    ~FreedNote() { Journal().push_back(name + " freed"); }
};

class TimeTest : public EngineTest {
protected:
    // Without a parent the object becomes a root. The object owns the returned component, so the
    // pointer is good only until the object is destroyed.
    Host* NewHost(const std::string& name, Object* parent = nullptr) {
        Object* o = parent ? NewChild(parent, name) : NewRoot(name);
        return o->AddComponent<Host>();
    }
};

// ---- timers ---------------------------------------------------------------------------------

TEST_F(TimeTest, ATimerRunsInTheFrameItFallsDue) {
    // The delay is in seconds and a frame lasts a sixtieth of one, so 0.5 set before the first
    // frame is due in frame 30, and in frame 31 when set in frame 1. Zero and negative delays
    // still wait for the next frame to run instead of firing inside Invoke.
    struct Case {
        const char* what;
        float delay;
        bool setInAFrame;  // in a start step (frame 1) rather than before the first frame
        long long frame;
    };
    const Case cases[] = {
        {"half a second", 0.5f, false, 30},
        {"a quarter second", 0.25f, false, 15},
        {"one frame", 1.f / 60, false, 1},
        {"no delay", 0, false, 1},
        {"a negative delay", -1, false, 1},
        {"half a second, set in frame 1", 0.5f, true, 31},
    };
    for (const Case& c : cases) {
        // A fresh runtime for each case starts the clock at frame 0 again, which lets the table
        // hold absolute frame numbers.
        engine::Runtime rt(assets_.Dir());
        Journal().clear();
        auto root = std::make_unique<Object>("Root");
        Host* host = root->AddComponent<Host>();
        auto set = [&c](Host& h) { h.Invoke("fire", c.delay, [] { Note("fire"); }); };
        if (c.setInAFrame) host->atStart = set;
        rt.GetScene().AddRoot(std::move(root));
        // Runs after the object has joined the scene but before any frame, so the delay counts
        // from time zero.
        if (!c.setInAFrame) set(*host);
        // Forty frames go past the latest due frame, 31, so a timer that fired a second time at
        // once or a few frames later would add an entry and fail the match.
        for (int i = 0; i < 40; ++i) rt.Frame(ptest::kDt);
        EXPECT_THAT(Journal(), ElementsAre("fire@" + std::to_string(c.frame))) << c.what;
    }
}

// All four timers fall due inside one frame of 0.1 s, at 0.01, 0.02, 0.02 and 0.05. The tie at
// 0.02 goes to "first" because it was set before "second", although they belong to different
// components.
TEST_F(TimeTest, TimersDueInOneFrameRunInTheOrderTheyFellDueThenTheOrderTheyWereSet) {
    Host* a = NewHost("A");
    Host* b = NewHost("B");
    a->Invoke("third", 0.05f, [] { Journal().push_back("third"); });
    b->Invoke("first", 0.02f, [] { Journal().push_back("first"); });
    a->Invoke("second", 0.02f, [] { Journal().push_back("second"); });
    a->Invoke("early", 0.01f, [a] {
        Journal().push_back("early");
        // Zero delay, set while the due timers are being run: it must not join that same pass, or
        // an action that sets itself again would never let the frame end.
        a->Invoke("later", 0, [] { Journal().push_back("later"); });
    });
    rt_.Frame(0.1f);
    EXPECT_THAT(Journal(), ElementsAre("early", "first", "second", "third")) << "one set meanwhile waits for a later frame";
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("early", "first", "second", "third", "later"));
}

TEST_F(TimeTest, CancellingStopsOnlyThatNameOfThatComponentEvenWhenDueInTheSameFrame) {
    Host* a = NewHost("A");
    Host* b = NewHost("B");
    // The same name on two components and a second name on one of them: a cancel that matched by
    // name alone, or by component alone, would silence one of the other two.
    a->Invoke("guan", 0.5f, [] { Journal().push_back("A guan"); });
    a->Invoke("other", 0.5f, [] { Journal().push_back("A other"); });
    b->Invoke("guan", 0.5f, [] { Journal().push_back("B guan"); });
    EXPECT_TRUE(a->IsInvoking("guan"));

    a->CancelInvoke("guan");
    EXPECT_FALSE(a->IsInvoking("guan"));
    EXPECT_TRUE(b->IsInvoking("guan"));
    Frames(30);
    EXPECT_THAT(Journal(), ElementsAre("A other", "B guan"));

    // One timer's action cancels another that falls due in the same frame.
    Journal().clear();
    // "close" is due at 0.01 and B's "hide" at 0.02, so both are already due in the 0.1 s frame
    // when the cancel happens. The cancel has to reach a timer that is waiting its turn in the
    // current pass, as well as A's, which is not due until 0.5.
    a->Invoke("close", 0.01f, [a, b] {
        Journal().push_back("close");
        b->CancelInvoke("hide");
        a->CancelInvoke("hide");
    });
    b->Invoke("hide", 0.02f, [] { Journal().push_back("B hide"); });
    a->Invoke("hide", 0.5f, [] { Journal().push_back("A hide"); });
    rt_.Frame(0.1f);
    // Takes the time to about 0.77 s, past the 0.5 s at which A's cancelled timer would have
    // fired.
    Frames(40);
    EXPECT_THAT(Journal(), ElementsAre("close"));
}

TEST_F(TimeTest, ATimerDiesWithItsComponent) {
    Host* a = NewHost("A");
    Host* b = NewHost("B");
    a->Invoke("fire", 0.5f, [] { Journal().push_back("A fire"); });
    b->Invoke("fire", 0.5f, [] { Journal().push_back("B fire"); });
    rt_.Destroy(a->GetObject());
    Frames(40);
    EXPECT_THAT(Journal(), ElementsAre("B fire"));
    // B's timer has fired and A's went with its component, so neither may leave an entry behind.
    EXPECT_EQ(rt_.GetTimers().Count(), 0u);

    // Switching the object off does not cancel its timers.
    b->Invoke("fire", 0.1f, [] { Journal().push_back("B again"); });
    b->GetObject()->SetActive(false);
    Frames(10);
    EXPECT_THAT(Journal(), ElementsAre("B fire", "B again"));
}

// ---- routines -------------------------------------------------------------------------------

enum class Await { NextFrame, NoWait, HalfSecond, UntilFrame5 };

// The parameter is copied into the coroutine's frame, so it outlives the call that made the
// routine. "begin" is noted before any wait and so shows the frame of StartRoutine, while
// "resumed" shows the frame in which the wait ended.
Routine WaitOnce(Await kind) {
    Note("begin");
    switch (kind) {
        case Await::NextFrame: co_await engine::NextFrame(); break;
        case Await::NoWait: co_await engine::Wait(0); break;
        case Await::HalfSecond: co_await engine::Wait(0.5f); break;
        // The condition is false from frame 1 to frame 4 and first holds in frame 5, so the
        // routine resumes in that very frame and not one later.
        case Await::UntilFrame5: co_await engine::WaitUntil([] { return FrameNow() >= 5; }); break;
    }
    Note("resumed");
}

TEST_F(TimeTest, ARoutineRunsAtOnceToItsFirstWaitAndResumesInALaterFrame) {
    // A wait counts from the moment the routine reaches it: half a second begun at frame 0 ends in
    // frame 30, begun in frame 1 it ends in frame 31. A wait of zero still gives up the rest of
    // the current frame.
    struct Case {
        const char* what;
        Await await;
        bool startInAFrame;
        long long begin, resumed;
    };
    const Case cases[] = {
        {"next frame, before the first frame", Await::NextFrame, false, 0, 1},
        {"next frame, from a start step", Await::NextFrame, true, 1, 2},
        {"no wait, from a start step", Await::NoWait, true, 1, 2},
        {"half a second, before the first frame", Await::HalfSecond, false, 0, 30},
        {"half a second, from a start step", Await::HalfSecond, true, 1, 31},
        {"until frame 5, from a start step", Await::UntilFrame5, true, 1, 5},
    };
    for (const Case& c : cases) {
        engine::Runtime rt(assets_.Dir());
        Journal().clear();
        auto root = std::make_unique<Object>("Root");
        Host* host = root->AddComponent<Host>();
        auto start = [&c](Host& h) { h.StartRoutine(WaitOnce(c.await)); };
        if (c.startInAFrame) host->atStart = start;
        rt.GetScene().AddRoot(std::move(root));
        if (!c.startInAFrame) start(*host);
        for (int i = 0; i < 40; ++i) rt.Frame(ptest::kDt);
        EXPECT_THAT(Journal(), ElementsAre("begin@" + std::to_string(c.begin), "resumed@" + std::to_string(c.resumed))) << c.what;
    }
}

// Takes its arguments by value because the routine goes on reading them long after the caller's
// statement has ended. The loop has no exit, so the routine ends only when something destroys it.
Routine Ticker(std::string name, std::function<void()> afterFirstTick = {}) {
    // Stands before the first wait, so the note exists as soon as the routine has started and is
    // written even if it is stopped before any tick.
    FreedNote freed{name};
    for (int i = 0;; ++i) {
        co_await engine::NextFrame();
        Journal().push_back(name + " tick");
        // The callback may stop the very routine that is calling it. A coroutine may be destroyed
        // only while suspended, so its frame has to stay alive until the body reaches its next
        // wait.
        if (i == 0 && afterFirstTick) afterFirstTick();
    }
}

TEST_F(TimeTest, ARoutineStopsWithItsComponentAndItsObject) {
    struct Case {
        const char* what;
        // Stops the routine of host (on object Panel/Item) from outside or from inside it.
        std::function<void(Host& host)> stopFromOutside;
        bool stopFromInside;
        std::function<void(Host& host)> stopInside;
        // One tick comes before the stop in every case. Destroying leaves the routine its step in
        // the next frame, which makes 2, while switching off or stopping takes effect at once and
        // leaves 1.
        long ticks;  // destruction waits for the end of the frame, so its routine step still runs
    };
    const Case cases[] = {
        {"its object destroyed", [](Host& h) { engine::Runtime::Current().Destroy(h.GetObject()); }, false, {}, 2},
        {"its component destroyed", [](Host& h) { engine::Runtime::Current().Destroy(&h); }, false, {}, 2},
        {"its object switched off", [](Host& h) { h.GetObject()->SetActive(false); }, false, {}, 1},
        {"a parent switched off", [](Host& h) { h.GetObject()->Parent()->SetActive(false); }, false, {}, 1},
        {"it stops its own component's routines", {}, true, [](Host& h) { h.StopAllRoutines(); }, 1},
        {"it switches its own object off", {}, true, [](Host& h) { h.GetObject()->SetActive(false); }, 1},
    };
    for (const Case& c : cases) {
        Journal().clear();
        Object* panel = NewRoot(std::string("Panel ") + c.what);
        Host* host = NewHost("Item", panel);
        Host* other = NewHost("Other");
        std::function<void()> inside;
        // Stays empty for the cases stopped from outside, and Ticker then skips the call.
        if (c.stopFromInside) inside = [&c, host] { c.stopInside(*host); };
        host->StartRoutine(Ticker("item", inside));
        other->StartRoutine(Ticker("other"));
        Frames(1);
        if (!c.stopFromInside) c.stopFromOutside(*host);
        // With the frame before the stop this makes four, the number of ticks the untouched
        // routine must show.
        Frames(3);

        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "item tick"), c.ticks) << c.what;
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "item freed"), 1) << c.what << ": its frame is freed";
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "other tick"), 4) << c.what << ": others go on";
        // Builds a std::string so that the text is compared and not the two pointers.
        if (c.what == std::string("its object switched off")) {
            host->GetObject()->SetActive(true);
            Frames(2);
            EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "item tick"), 1) << "switching it on again resumes nothing";
        }
        rt_.Destroy(panel);
        rt_.Destroy(other->GetObject());
        // Destruction waits for the end of a frame, so one is run here to free both objects and
        // their routines before the next case clears the journal.
        Frames(1);
    }
}

TEST_F(TimeTest, AHandleStopsItsRoutineAloneFromOutsideOrFromInside) {
    Host* host = NewHost("Item");
    engine::RoutineHandle first = host->StartRoutine(Ticker("first"));
    engine::RoutineHandle self;
    // Captures the handle by reference because it is assigned only after StartRoutine returns.
    // That is soon enough: Ticker waits a frame before its first tick, and only then is the
    // callback run.
    self = host->StartRoutine(Ticker("self", [&] { host->StopRoutine(self); }));
    host->StartRoutine(Ticker("sibling"));
    EXPECT_TRUE(first.Running());
    Frames(1);
    EXPECT_FALSE(self.Running()) << "stopped from its own body";
    first.Stop();
    EXPECT_FALSE(first.Running());
    first.Stop();  // twice does nothing
    // Brings the sibling to three ticks. The two stopped routines would also reach three if either
    // had gone on.
    Frames(2);

    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "first tick"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "self tick"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "sibling tick"), 3) << "the component's other routine goes on";
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "first freed"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "self freed"), 1);
    EXPECT_FALSE(engine::RoutineHandle().Running());

    // Declared outside the block so that it is still there after the runtime that ran its routine
    // has been destroyed.
    engine::RoutineHandle outlives;
    {
        engine::Runtime other(assets_.Dir());
        auto root = std::make_unique<Object>("Root");
        Host* h = root->AddComponent<Host>();
        other.GetScene().AddRoot(std::move(root));
        outlives = h->StartRoutine(Ticker("other"));
    }
    EXPECT_FALSE(outlives.Running()) << "a handle outliving its runtime is harmless";
    outlives.Stop();
}

// ---- tweens ---------------------------------------------------------------------------------

TEST_F(TimeTest, TweenValuesFollowTheirEasing) {
    // The tween takes 30 frames, so 6 frames are a fifth of it: linear gives 0.2 + 0.8 * 0.2 =
    // 0.36, and out-quad, whose share is 0.2 * 1.8 = 0.36, gives 0.488.
    struct Case {
        Ease ease;
        int frames;  // of a 0.5 s tween from 0.2 to 1
        float expected;
    };
    auto outQuad = [](float t) { return t * (2 - t); };
    const Case cases[] = {
        {Ease::Linear, 6, 0.2f + 0.8f * 0.2f},       {Ease::Linear, 15, 0.2f + 0.8f * 0.5f},
        {Ease::Linear, 30, 1},                        {Ease::OutQuad, 6, 0.2f + 0.8f * outQuad(0.2f)},
        {Ease::OutQuad, 15, 0.2f + 0.8f * outQuad(0.5f)}, {Ease::OutQuad, 30, 1},
    };
    for (const Case& c : cases) {
        Image* image = NewRoot("Image")->AddComponent<Image>();
        image->fillAmount = 0.2f;
        engine::TweenFill(image, 1, 0.5f, c.ease);
        Frames(c.frames);
        EXPECT_NEAR(image->fillAmount, c.expected, 1e-4) << (c.ease == Ease::Linear ? "linear" : "out-quad") << " after " << c.frames;
        rt_.Destroy(image->GetObject());
        Frames(1);
    }
}

TEST_F(TimeTest, EveryWidgetTweenReachesItsEndAndCompletesInTheFrameItsTimeIsUp) {
    struct Case {
        const char* what;
        std::function<engine::TweenHandle(Object*, Image*)> start;
        // Compares exactly, without a tolerance, so the last step has to leave the target value
        // itself and not an interpolation that only comes close.
        std::function<bool(Object*, Image*)> atEnd;
    };
    const Case cases[] = {
        {"fill", [](Object*, Image* i) { return engine::TweenFill(i, 0.25f, 0.25f); },
         [](Object*, Image* i) { return i->fillAmount == 0.25f; }},
        {"size", [](Object* o, Image*) { return engine::TweenSize(o, {30, 70}, 0.25f); },
         [](Object* o, Image*) { return o->Rect().Size() == Vec2(30, 70); }},
        {"colour", [](Object*, Image* i) { return engine::TweenColor(i, {1, 0, 0, 0}, 0.25f, Ease::Linear); },
         [](Object*, Image* i) { return i->color == engine::Color{1, 0, 0, 0}; }},
        {"local x", [](Object* o, Image*) { return engine::TweenLocalX(o, 120, 0.25f); },
         [](Object* o, Image*) { return o->Rect().LocalPosition().x == 120; }},
        {"local y", [](Object* o, Image*) { return engine::TweenLocalY(o, 523, 0.25f, Ease::Linear); },
         [](Object* o, Image*) { return o->Rect().LocalPosition().y == 523; }},
    };
    for (const Case& c : cases) {
        Journal().clear();
        Object* parent = NewRoot(c.what, {}, {400, 400});
        Object* o = NewChild(parent, "Widget", {10, 475.5f}, {100, 100});
        Image* image = o->AddComponent<Image>();
        c.start(o, image).OnComplete([] { Note("complete"); });
        // A quarter second is 15 frames. After 14 the value must not have arrived yet, and the
        // next frame must bring both the end value and the completion.
        Frames(14);
        EXPECT_FALSE(c.atEnd(o, image)) << c.what;
        Frames(1);
        EXPECT_TRUE(c.atEnd(o, image)) << c.what;
        // The fixture's runtime runs on through all cases, so the expected frame is read from the
        // clock instead of standing in the table.
        EXPECT_THAT(Journal(), ElementsAre("complete@" + std::to_string(FrameNow()))) << c.what;
        Frames(2);
        EXPECT_TRUE(c.atEnd(o, image)) << c.what << ": a finished tween leaves the value alone";
        EXPECT_EQ(rt_.GetTweens().Count(), 0u);
        rt_.Destroy(parent);
        Frames(1);
    }
}

TEST_F(TimeTest, ATweenStartedInAFrameEndsWithATimerOfTheSameLength) {
    Host* host = NewHost("Label");
    Image* image = host->GetObject()->AddComponent<Image>();
    image->fillAmount = 0;
    // Both start in frame 1 and last 30 frames, so both end in frame 31. The match also fixes the
    // order within that frame: timers run before tweens complete.
    host->atStart = [image](Host& h) {
        engine::TweenFill(image, 1, 0.5f, Ease::Linear).OnComplete([] { Note("tween"); });
        h.Invoke("timer", 0.5f, [] { Note("timer"); });
    };
    Frames(1);
    EXPECT_EQ(image->fillAmount, 0) << "no time has passed since the tween began";
    Frames(40);
    EXPECT_THAT(Journal(), ElementsAre("timer@31", "tween@31"));
}

TEST_F(TimeTest, AChainedTweenBeginsInTheFrameAfterTheFirstEnds) {
    Object* parent = NewRoot("Parent", {}, {400, 400});
    Object* sheet = NewChild(parent, "Sheet", {0, 0});
    std::vector<float> xs;
    // Six frames out and six back. The second tween is created inside the first one's completion
    // in frame 6 and takes its first step in frame 7, so the sheet is seen at 100 for exactly one
    // frame.
    engine::TweenLocalX(sheet, 100, 0.1f, Ease::Linear).OnComplete([sheet] {
        Note("out");
        engine::TweenLocalX(sheet, 0, 0.1f, Ease::Linear).OnComplete([] { Note("back"); });
    });
    for (int i = 0; i < 13; ++i) {
        Frames(1);
        xs.push_back(sheet->Rect().LocalPosition().x);
    }
    // One position after each frame, in steps of 100 / 6. The thirteenth repeats 0 to show that
    // the sheet stays where the second tween left it.
    const std::vector<float> expected{100.f / 6, 200.f / 6, 50, 400.f / 6, 500.f / 6, 100,
                                      500.f / 6, 400.f / 6, 50, 200.f / 6, 100.f / 6, 0, 0};
    ASSERT_EQ(xs.size(), expected.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-3) << "frame " << i + 1;
    EXPECT_THAT(Journal(), ElementsAre("out@6", "back@12"));
}

TEST_F(TimeTest, ATweenDiesWithItsTargetAndWhenKilled) {
    Object* a = NewRoot("A");
    Image* fading = a->AddComponent<Image>();
    Image* killed = NewRoot("B")->AddComponent<Image>();
    engine::TweenFill(fading, 0, 0.5f).OnComplete([] { Journal().push_back("A complete"); });
    auto handle = engine::TweenFill(killed, 0, 0.5f);
    handle.OnComplete([] { Journal().push_back("B complete"); });
    // A third of the way through, so both tweens are still under way when one loses its target and
    // the other is killed.
    Frames(10);
    EXPECT_EQ(rt_.GetTweens().Count(), 2u);

    rt_.Destroy(a);
    handle.Kill();
    // Read after the kill: a killed tween must neither jump to its end value nor take another step
    // in the 40 frames that follow.
    const float left = killed->fillAmount;
    Frames(40);
    EXPECT_THAT(Journal(), IsEmpty());
    EXPECT_EQ(rt_.GetTweens().Count(), 0u);
    EXPECT_FALSE(handle.Active());
    EXPECT_EQ(killed->fillAmount, left);
}

}  // namespace
