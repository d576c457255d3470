// The windowed loop's pacing, run against a real runtime on a simulated clock: a still
// screen sleeps, what falls due meanwhile runs on time, anything moving gets 60 frames a
// second, and input is taken at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/FramePacer.h"
#include "platform/Runtime.h"
#include "platform/scene/Object.h"
#include "platform/services/Log.h"
#include "platform/ui/Tweening.h"

namespace {

using casebook::FramePacer;
using engine::Object;

constexpr double kWork = 0.004;  // what a frame itself takes, drawing included

// The window loop of the program, with the real clock replaced by a counter.
class Loop {
public:
    explicit Loop(engine::Runtime& rt) : rt_(rt) {}

    // Runs frames until the clock reaches `until`; the input set by InputAt arrives (and
    // wakes the loop) at its time.
    void RunUntil(double until) {
        for (;;) {
            double start = nextFrame_;
            const bool input = inputAt_ && *inputAt_ <= start;
            if (input && pausedOnInput_) start = std::max(real_, *inputAt_);  // woken early
            if (start >= until) {
                real_ = until;
                return;
            }
            real_ = start;
            if (input) {
                inputAt_.reset();
                pacer_.Input();
                onInput_();
            }
            rt_.Frame(pacer_.FrameTime(start - lastStart_));
            lastStart_ = start;
            ++frames_;
            real_ += kWork;
            const FramePacer::Pause p = pacer_.After(rt_.NextChange(), rt_.GetClock().Time(), kWork);
            if (p.seconds > FramePacer::kInterval) ++sleeps_;
            nextFrame_ = real_ + p.seconds;
            pausedOnInput_ = p.wakeOnInput;
        }
    }
    void InputAt(double at, std::function<void()> fn) {
        inputAt_ = at;
        onInput_ = std::move(fn);
    }

    double real_ = 0, lastStart_ = 0;
    int frames_ = 0, sleeps_ = 0;

private:
    engine::Runtime& rt_;
    FramePacer pacer_;
    double nextFrame_ = 0;
    bool pausedOnInput_ = false;
    std::optional<double> inputAt_;
    std::function<void()> onInput_;
};

class FramePacerTest : public ::testing::Test {
protected:
    FramePacerTest() : rt_(std::filesystem::temp_directory_path()) {
        engine::Log::SetConsole(false);
        root_ = rt_.GetScene().AddRoot(std::make_unique<Object>("Intro"));
        owner_ = root_->AddComponent<engine::Component>();
    }
    engine::Runtime rt_;
    Object* root_ = nullptr;
    engine::Component* owner_ = nullptr;
    Loop loop_{rt_};
};

TEST_F(FramePacerTest, AStillScreenSleepsAndAOneSecondTimerStillFiresAtOneSecond) {
    std::optional<double> firedAt;
    owner_->Invoke("intro", 1.f, [&] { firedAt = rt_.GetClock().Time(); });
    loop_.RunUntil(10);
    ASSERT_TRUE(firedAt);
    EXPECT_GE(*firedAt, 1.0 - 1e-6);
    EXPECT_LT(*firedAt, 1.0 + FramePacer::kInterval);
    // Two frames to settle at the start, two after the timer: nothing else in ten seconds.
    EXPECT_LE(loop_.frames_, 4);
    EXPECT_NEAR(rt_.GetClock().Time(), loop_.lastStart_, 1e-6) << "game time keeps to the wall clock";
}

TEST_F(FramePacerTest, AnythingMovingGetsSixtyFramesASecondThenTheLoopSleepsAgain) {
    bool done = false;
    engine::TweenLocalX(root_, 100, 1.f).OnComplete([&] { done = true; });
    loop_.RunUntil(1.0);
    EXPECT_NEAR(loop_.frames_, 60, 1);
    EXPECT_EQ(loop_.sleeps_, 0);
    loop_.RunUntil(5.0);
    EXPECT_TRUE(done);
    EXPECT_LE(loop_.frames_, 64);
}

TEST_F(FramePacerTest, InputWakesTheSleepingLoopAtOnceAndItsTwoFramesFollow) {
    struct Watcher : engine::Component {
        std::optional<double>* seen = nullptr;
        void Update() override {
            if (engine::Runtime::Current().GetInput().GetKeyDown(engine::Key::Back) && !*seen)
                *seen = engine::Runtime::Current().GetClock().Time();
        }
    };
    std::optional<double> seenAt;
    root_->AddComponent<Watcher>()->seen = &seenAt;
    loop_.RunUntil(3);
    const int settled = loop_.frames_;
    EXPECT_EQ(settled, 2);
    // A back key pressed at 5 s; the frame that takes it runs then, not at a later deadline.
    loop_.InputAt(5.0, [&] { rt_.GetInput().PressKey(engine::Key::Back); });
    loop_.RunUntil(10);
    ASSERT_TRUE(seenAt);
    EXPECT_NEAR(*seenAt, 5.0, 1e-6) << "taken in the first frame after the input, at its time";
    EXPECT_EQ(loop_.frames_ - settled, 2) << "the frame that takes the key and one to settle";
}

TEST(FramePacer, AStallIsCutShortButAChosenSleepIsNot) {
    FramePacer pacer;
    EXPECT_FLOAT_EQ(pacer.FrameTime(3.0), static_cast<float>(FramePacer::kStall));
    EXPECT_FALSE(pacer.After(10.0, 5.0, kWork).wakeOnInput) << "one quiet frame is not yet still";
    const FramePacer::Pause p = pacer.After(10.0, 5.0, kWork);
    ASSERT_TRUE(p.wakeOnInput);
    EXPECT_DOUBLE_EQ(p.seconds, 5.0);
    EXPECT_FLOAT_EQ(pacer.FrameTime(5.0), 5.f);
    EXPECT_FLOAT_EQ(pacer.FrameTime(6.0), static_cast<float>(5.0 + FramePacer::kStall - (FramePacer::kInterval - kWork)));
}

}  // namespace
