// The desktop host in a running engine: the calls the game's two ad bridges make by method
// name, the cards it draws for them under HostOverlay, and the reward callback of its video.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Runtime.h"
#include "platform/host/DesktopHost.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EngineComponents.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Stands for a game bridge: counts the host's reward callbacks by the object that got them.
class HostRewardProbe : public Component {
public:
    // The map is a function-local static, so the counts outlive the probe objects and can still be
    // read after a scene load has replaced them. Start() empties it for each new engine.
    static std::map<std::string, int>& Received() {
        static std::map<std::string, int> received;
        return received;
    }
    // The first call for a name inserts a zero and raises it to 1. An object that got no callback
    // has no entry, so an empty map means nobody was rewarded.
    void TestBackCall() { ++Received()[Name()]; }
};

// A game canvas with something under the cards to tell where a touch went, and two objects
// a bridge could name for its callbacks.
std::string SceneFile(const std::string& name, const std::string& canvasFields) {
    // canvasFields is pasted straight after the Canvas type, so it must be empty or begin with a
    // comma to keep the JSON valid. Backdrop stretches over the canvas, which makes
    // "Canvas/Backdrop" the answer for a touch that no card takes.
    return R"({ "name": ")" + name + R"(", "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas")" + canvasFields + R"( } ],
    "children": [
      { "name": "Backdrop", "rect": { "anchors": "stretch" }, "components": [ { "type": "Image" } ] },
      { "name": "Bridge", "components": [ { "type": "HostRewardProbe" } ] },
      { "name": "Second", "components": [ { "type": "HostRewardProbe" } ] } ] } ] })";
}

constexpr Vec2 kPhone{1080, 1920};

// Writes three small scenes to a temporary folder and runs an engine on them. A test calls Start()
// first, then Activity(), which gives the handle for instance calls and names the object for
// callbacks; the rest drive frames or read back the cards, touches, log and rewards.
class DesktopHostTest : public ::testing::Test {
protected:
    // The scene files name the probe by its component type and the reward reaches it by method
    // name, so both must be registered before a scene is loaded. Once for the suite is enough.
    static void SetUpTestSuite() {
        RegisterEngineComponents();
        ComponentRegistry::Instance()
            .Register<HostRewardProbe>("HostRewardProbe")
            .Method("TestBackCall", &HostRewardProbe::TestBackCall);
    }

    void SetUp() override {
        // Keeps the expected warnings off the console; Logged() reads them from Log::Lines()
        // instead.
        Log::SetConsole(false);
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("casebook-host-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "Scenes");
        // The three scenes have the same objects and differ in the canvas scale alone: Main leaves
        // it to the engine, the other two fix it.
        Write("Main", "");
        Write("Scaled", R"(, "scaleFactor": 1.5)");
        Write("Other", R"(, "scaleFactor": 1.25)");
    }

    void TearDown() override {
        // The engine goes before the folder it was started on. host_ points into it and must not
        // be used after this.
        rt_.reset();
        // With an error code the removal reports failure instead of throwing, so a leftover file
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Write(const std::string& name, const std::string& canvasFields) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Start() can load it.
        std::ofstream(dir_ / "Scenes" / (name + ".scene.json")) << SceneFile(name, canvasFields);
    }

    // A fresh engine with the desktop host, on the scene given, after its first frame.
    void Start(Vec2 screen = kPhone, const std::string& scene = "Main") {
        // The old engine is destroyed before the log and the counts are cleared, so nothing it
        // does on its way out shows up in the new run. Tests that loop over cases rely on this.
        rt_.reset();
        Log::Clear();
        HostRewardProbe::Received().clear();
        rt_ = std::make_unique<Runtime>(dir_);
        auto host = std::make_unique<DesktopHost>();
        // Taken before the move below hands ownership to the runtime; the plain pointer gives
        // access to the host's own queries, which HostBridge may not offer.
        host_ = host.get();
        rt_->SetHost(std::move(host));
        // The size is set before the load, so the scene's first frame is already laid out for this
        // screen.
        rt_->GetSystem().SetScreenSize(screen);
        rt_->LoadSceneNow(scene);
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_->Frame(1.f / 60);
    }
    // Rounds to whole frames at 60 a second; cutting off instead could lose one. 2.1f * 60 comes
    // out just under 126 in float, which would be cut to 125.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }

    HostBridge& Host() { return rt_->GetHost(); }
    // Uses EXPECT because an ASSERT returns without a value, which a function with a result does
    // not allow. After a failure the test goes on with a default handle.
    HostObject Activity(const std::string& objectName = "Bridge") {
        const auto jo = Host().CallStatic(DesktopHost::kActivityClass, "GetInstance", {objectName});
        EXPECT_TRUE(jo.has_value());
        return jo.value_or(HostObject{});
    }
    // Needs an earlier Activity() call in the same engine, since the current activity is
    // dereferenced without a check.
    void Call(const std::string& method, const HostArgs& args = {}) { Host().Call(*Host().CurrentActivity(), method, args); }

    Object* Find(const std::string& path) { return rt_->GetScene().Find(path); }
    // A missing object counts as not shown, as does one whose parent is inactive, so this can be
    // asked before a card has ever been requested.
    bool Shown(const std::string& path) {
        Object* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    float GameScale() { return Find("Canvas")->GetComponent<Canvas>()->ScaleFactor(); }
    // Lays out first, so the bounds reflect host calls made since the last frame. They are in
    // screen pixels with y growing upwards from the bottom edge. The path must exist.
    Bounds BoundsOf(const std::string& path) {
        rt_->Layout();
        return Find(path)->Rect().WorldBounds();
    }
    static Vec2 Centre(const Bounds& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    // The path of what a touch at this screen point lands on.
    std::string HitAt(Vec2 screen) {
        Object* hit = RaycastTree(rt_->GetScene(), screen);
        return hit ? hit->Path() : "";
    }
    // Goes through the event system at the button's place on screen, so it also needs the button
    // to be on top there and able to take touches.
    void ClickClose() { rt_->GetEvents().Click(Centre(BoundsOf("HostOverlay/RewardVideo/CloseBtn")), rt_->GetScene()); }
    std::string TextAt(const std::string& path) { return Find(path)->GetComponent<Text>()->GetText(); }

    // The level must match exactly, while the text may be any part of the line. Start() clears the
    // log, so a match comes from the current engine.
    static bool Logged(LogLevel level, const std::string& part) {
        for (const LogLine& l : Log::Lines())
            if (l.level == level && l.text.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path dir_;
    std::unique_ptr<Runtime> rt_;
    // Not owned: rt_ holds the host, and each Start() replaces it.
    DesktopHost* host_ = nullptr;
};

void ExpectRect(const Bounds& actual, const Bounds& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.w, expected.w, 0.01f);
    EXPECT_NEAR(actual.h, expected.h, 0.01f);
}

// ---- the activity ---------------------------------------------------------------------------

TEST_F(DesktopHostTest, GetInstanceGivesTheRunningActivityAndRemembersWhereCallbacksGo) {
    Start();
    EXPECT_EQ(Host().CallbackObject(), "");
    // The class name is spelled out instead of using kActivityClass, so the test checks the very
    // text a caller passes.
    const auto jo = Host().CallStatic("com.tovrel.csjad.MainActivity", "GetInstance", {std::string("Bridge")});
    ASSERT_TRUE(jo.has_value());
    EXPECT_EQ(Host().CurrentActivity(), jo);
    EXPECT_EQ(Host().CallbackObject(), "Bridge");
}

TEST_F(DesktopHostTest, StaticCallsTheActivityDoesNotOfferGiveNone) {
    struct Case {
        const char* hostClass;
        const char* method;
        HostArgs args;
        LogLevel level;
        const char* logged;
    };
    // An unknown class or method is logged at Debug, a known method with the wrong arguments as a
    // Warning that lists the argument types. Method names are case-sensitive: getInstance is not
    // GetInstance.
    const std::vector<Case> cases = {
        {"com.tovrel.csjad.OtherActivity", "GetInstance", {std::string("Bridge")}, LogLevel::Debug, "com.tovrel.csjad.OtherActivity"},
        {"com.tovrel.csjad.MainActivity", "getInstance", {std::string("Bridge")}, LogLevel::Debug, "getInstance"},
        {"com.tovrel.csjad.MainActivity", "GetInstance", {}, LogLevel::Warning, "GetInstance()"},
        {"com.tovrel.csjad.MainActivity", "GetInstance", {7}, LogLevel::Warning, "GetInstance(integer)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hostClass) + "." + c.method);
        Start();
        EXPECT_FALSE(Host().CallStatic(c.hostClass, c.method, c.args).has_value());
        EXPECT_EQ(Host().CallbackObject(), "");
        EXPECT_TRUE(Logged(c.level, c.logged));
    }
}

TEST_F(DesktopHostTest, InitKeepsEachNetworksSlotIds) {
    Start();
    const HostObject jo = Activity();
    HostArgs mainIds, secondIds;
    // The number of texts tells the two Init forms apart: ten belong to the main network, five to
    // the second.
    for (const char* id : {"5123456", "0", "945123456", "945123457", "0", "0", "0", "945123458", "0", "0"}) mainIds.push_back(std::string(id));
    for (const char* id : {"1101234567", "1234567890123456", "0", "0", "0"}) secondIds.push_back(std::string(id));
    Host().Call(jo, "Init", mainIds);
    Host().Call(*Host().CurrentActivity(), "Init", secondIds);
    // The size is asserted before indexing, so a missing list stops the test instead of reading
    // past its end.
    ASSERT_EQ(host_->MainSlots().size(), 10u);
    EXPECT_EQ(host_->MainSlots()[0], "5123456");
    EXPECT_EQ(host_->MainSlots()[7], "945123458");
    ASSERT_EQ(host_->SecondSlots().size(), 5u);
    EXPECT_EQ(host_->SecondSlots()[1], "1234567890123456");
}

TEST_F(DesktopHostTest, CallsWithTheWrongArgumentsAreReportedAndChangeNothing) {
    struct Case {
        const char* method;
        HostArgs args;
        LogLevel level;
        const char* logged;
    };
    // The warnings show the types that were passed and then the forms the activity has, so a
    // maintainer who changes the message must keep both. Init has two forms, joined by "or".
    const std::vector<Case> cases = {
        {"Init_Banner600_500", {280, 280, 0, 0, 0}, LogLevel::Warning,
         "Init_Banner600_500(integer, integer, integer, integer, integer): the activity has Init_Banner600_500(integer, integer, integer, integer, integer, integer)"},
        {"Init_Banner600_500", {280, 280, 0, 0, 0, std::string("200")}, LogLevel::Warning, "Init_Banner600_500(integer, integer, integer, integer, integer, text)"},
        {"makeToast", {7}, LogLevel::Warning, "makeToast(integer)"},
        {"VRewardVideo", {std::string("now")}, LogLevel::Warning, "VRewardVideo(text)"},
        {"Init", {std::string("5123456")}, LogLevel::Warning, "or Init(text, text, text, text, text)"},
        {"ShowSomething", {}, LogLevel::Debug, "no method 'ShowSomething'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Start();
        const HostObject jo = Activity();
        // A correct call first sets the bottom edge to 200. The wrong calls after it would show up
        // if they overwrote that with a default or a partly read value.
        Host().Call(jo, "Init_Banner600_500", {280, 280, 0, 0, 0, 200});
        Host().Call(jo, c.method, c.args);
        Frames(1);
        EXPECT_TRUE(Logged(c.level, c.logged));
        EXPECT_EQ(host_->RectBottomPixels(), 200);
        EXPECT_FALSE(host_->VideoPlaying());
        EXPECT_FALSE(host_->ToastShown());
        EXPECT_TRUE(host_->MainSlots().empty() && host_->SecondSlots().empty());
    }
}

TEST_F(DesktopHostTest, CallsOnAnObjectTheHostNeverGaveOutDoNothing) {
    Start();
    Activity();
    // A real activity exists by now, so the call is turned down for its handle alone and not
    // because there is nothing to call.
    Host().Call(HostObject{99}, "BannerloadExpressAd_600_90", {});
    Frames(1);
    EXPECT_FALSE(host_->BannerShown());
    EXPECT_TRUE(Logged(LogLevel::Debug, "BannerloadExpressAd_600_90 called on object 99"));
}

// ---- banner and rectangle -------------------------------------------------------------------

TEST_F(DesktopHostTest, BannerSitsCentredOnTheBottomAndTakesTouchesOnlyWhileShown) {
    Start();
    const HostObject jo = Activity();
    EXPECT_FALSE(Shown("HostOverlay/Banner"));

    Host().Call(jo, "BannerloadExpressAd_600_90", {});
    ASSERT_TRUE(Shown("HostOverlay/Banner"));
    const float s = GameScale();
    const Bounds banner = BoundsOf("HostOverlay/Banner");
    // Size and side margins follow the canvas scale. At a scale of 1 on the 1080-pixel screen this
    // would be x = 240, 600 wide and 90 high.
    ExpectRect(banner, {(kPhone.x - 600 * s) / 2, 0, 600 * s, 90 * s});
    // rfind with position 0 is a starts-with test: the touch may land on the card or on one of its
    // children.
    EXPECT_EQ(HitAt(Centre(banner)).rfind("HostOverlay/Banner", 0), 0u);

    Host().Call(jo, "CloseBanner600_90", {});
    EXPECT_FALSE(Shown("HostOverlay/Banner"));
    // The same point as before, measured while the banner was shown, now reaches the game.
    EXPECT_EQ(HitAt(Centre(banner)), "Canvas/Backdrop");
}

TEST_F(DesktopHostTest, EitherNetworksBannerKeepsTheBannerShown) {
    Start();
    Activity();
    Call("BannerloadExpressAd_600_90");
    Call("ShowBanner");
    // Each network has its own request for the one card. This drops the main network's, but the
    // second's still stands, so the card stays until HidBanner.
    Call("CloseBanner600_90");
    EXPECT_TRUE(Shown("HostOverlay/Banner"));
    Call("HidBanner");
    EXPECT_FALSE(Shown("HostOverlay/Banner"));
    Call("ShowBanner");
    EXPECT_TRUE(Shown("HostOverlay/Banner"));
}

TEST_F(DesktopHostTest, RectangleBottomEdgeSitsAtTheSixthIntegerInPixels) {
    struct Case {
        Vec2 screen;
        int bottom;
        const char* scene;
    };
    // The bottoms are 200 pixels of a 1920-pixel height carried over to each screen, with the
    // fraction dropped: 200 * 1280 / 1920 = 133 and 200 * 1600 / 1920 = 166.
    const std::vector<Case> cases = {
        {{1080, 1920}, 200, "Main"},
        {{720, 1280}, 133, "Main"},
        {{1440, 3120}, 325, "Main"},   // taller than the layout: the canvas grows upwards
        {{1200, 1600}, 166, "Main"},   // wider than the layout: the canvas grows sideways
        {{1080, 1920}, 200, "Scaled"}, // the game set its own scale; the cards follow it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.screen.x)) + "x" + std::to_string(static_cast<int>(c.screen.y)) + " " + c.scene);
        Start(c.screen, c.scene);
        const HostObject jo = Activity();
        Host().Call(jo, "Init_Banner600_500", {280, 280, 0, 0, 0, c.bottom});
        Host().Call(jo, "BannerloadExpressAd_600_500_custom", {});
        Frames(1);
        ASSERT_TRUE(Shown("HostOverlay/Rect"));
        const float s = GameScale();
        EXPECT_FLOAT_EQ(Find("HostOverlay")->GetComponent<Canvas>()->ScaleFactor(), s);
        // The bottom edge is compared unscaled because the call passes it in pixels, whereas the
        // 600 by 500 size is in canvas units and is multiplied by the scale.
        ExpectRect(BoundsOf("HostOverlay/Rect"), {(c.screen.x - 600 * s) / 2, static_cast<float>(c.bottom), 600 * s, 500 * s});

        Host().Call(jo, "CloseBanner600_500_custom", {});
        EXPECT_FALSE(Shown("HostOverlay/Rect"));
    }
}

// ---- the rewarded video ---------------------------------------------------------------------

TEST_F(DesktopHostTest, VideoCoversTheGameAndPaysOnceWhenClosedAfterTheCountdown) {
    Start();
    const HostObject jo = Activity();
    Host().Call(jo, "BannerloadExpressAd_600_90", {});
    Host().Call(jo, "VRewardVideo", {});
    ASSERT_TRUE(Shown("HostOverlay/RewardVideo"));
    const Bounds banner = BoundsOf("HostOverlay/Banner");
    // The middle, the banner underneath and a point five pixels in from the top left corner: the
    // video has to take touches up to the edges.
    for (Vec2 p : {Vec2{kPhone.x / 2, kPhone.y / 2}, Centre(banner), Vec2{5, kPhone.y - 5}})
        EXPECT_EQ(HitAt(p).rfind("HostOverlay/RewardVideo", 0), 0u) << p.x << "," << p.y;
    EXPECT_NE(TextAt("HostOverlay/RewardVideo/Countdown").find("Reward in 5 s"), std::string::npos);

    // 150 frames leave 2.5 s, and the text shows 3, so the countdown rounds up. The next 150
    // frames bring it to the full five seconds.
    Seconds(2.5f);
    EXPECT_NE(TextAt("HostOverlay/RewardVideo/Countdown").find("Reward in 3 s"), std::string::npos);
    Seconds(2.5f);
    EXPECT_NE(TextAt("HostOverlay/RewardVideo/Countdown").find("Reward earned"), std::string::npos);
    EXPECT_TRUE(HostRewardProbe::Received().empty()) << "the reward waits for the close";

    ClickClose();
    EXPECT_FALSE(Shown("HostOverlay/RewardVideo"));
    EXPECT_TRUE(HostRewardProbe::Received().empty()) << "messages arrive in the next frame";
    Frames(1);
    EXPECT_EQ(HostRewardProbe::Received(), (std::map<std::string, int>{{"Bridge", 1}}));
    // Half a second more would bring out a second payment.
    Frames(30);
    EXPECT_EQ(HostRewardProbe::Received(), (std::map<std::string, int>{{"Bridge", 1}}));
    EXPECT_EQ(HitAt(Centre(banner)).rfind("HostOverlay/Banner", 0), 0u);
}

TEST_F(DesktopHostTest, ClosingTheVideoEarlySkipsTheReward) {
    Start();
    const HostObject jo = Activity();
    Host().Call(jo, "VRewardVideo", {});
    // Half a second short of the reward.
    Seconds(4.5f);
    ClickClose();
    Frames(10);
    EXPECT_FALSE(Shown("HostOverlay/RewardVideo"));
    EXPECT_TRUE(HostRewardProbe::Received().empty());

    // The next video counts from its own start, not from the skipped one's.
    Host().Call(jo, "VRewardVideo", {});
    // If the countdown had carried over, this would make 9 s and pay a reward.
    Seconds(4.5f);
    ClickClose();
    Frames(2);
    EXPECT_TRUE(HostRewardProbe::Received().empty());
    Host().Call(jo, "VRewardVideo", {});
    Seconds(5);
    ClickClose();
    Frames(2);
    EXPECT_EQ(HostRewardProbe::Received(), (std::map<std::string, int>{{"Bridge", 1}}));
}

TEST_F(DesktopHostTest, RewardGoesToTheObjectTheRequestingNetworkNamed) {
    using Calls = std::vector<std::pair<std::string, HostArgs>>;
    struct Case {
        const char* what;
        Calls calls;
        std::map<std::string, int> received;
    };
    // Activity("Bridge") runs before the calls in each case. The second network does not fall back
    // to that name, so ShowReward without InitRward pays nobody. In the last case the later
    // request takes the video over, and Bridge gets nothing for the first one.
    const std::vector<Case> cases = {
        {"main network, named by GetInstance", {{"VRewardVideo", {}}}, {{"Bridge", 1}}},
        {"main network, named again by Init_VRewardVideo",
         {{"Init_VRewardVideo", {std::string("Second")}}, {"VRewardVideo", {}}},
         {{"Second", 1}}},
        {"second network, named by InitRward", {{"InitRward", {std::string("Second")}}, {"ShowReward", {}}}, {{"Second", 1}}},
        {"second network, nobody named", {{"ShowReward", {}}}, {}},
        {"a second request restarts the video for its own network",
         {{"InitRward", {std::string("Second")}}, {"VRewardVideo", {}}, {"ShowReward", {}}},
         {{"Second", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        Activity("Bridge");
        for (const auto& [method, args] : c.calls) Call(method, args);
        Seconds(5);
        ClickClose();
        // More frames than the one a message needs, so an extra or misdirected callback would be
        // counted too.
        Frames(3);
        EXPECT_EQ(HostRewardProbe::Received(), c.received);
    }
}

// ---- toasts ---------------------------------------------------------------------------------

TEST_F(DesktopHostTest, ToastShowsItsTextForTwoSecondsWithoutTakingTouches) {
    Start();
    const HostObject jo = Activity();
    Host().Call(jo, "makeToast", {std::string("再次按下返回退出!")});
    ASSERT_TRUE(Shown("HostOverlay/Toast"));
    EXPECT_EQ(TextAt("HostOverlay/Toast/Text"), "再次按下返回退出!");
    const Bounds toast = BoundsOf("HostOverlay/Toast");
    EXPECT_NEAR(toast.y, HostCards::kToastBottom * GameScale(), 0.01) << "150 units up: clear of the 90-unit banner";
    EXPECT_NEAR(toast.x + toast.w / 2, kPhone.x / 2, 0.01) << "centred";
    // The touch passes through the notice to the game below.
    EXPECT_EQ(HitAt(Centre(toast)), "Canvas/Backdrop");

    // Checks at 1.9 s and 2.1 s, a little to each side of the two seconds, so the result does not
    // hang on which exact frame ends the toast.
    Seconds(1.9f);
    EXPECT_TRUE(Shown("HostOverlay/Toast"));
    Seconds(0.2f);
    EXPECT_FALSE(Shown("HostOverlay/Toast"));
}

TEST_F(DesktopHostTest, ANewToastReplacesTheShownOneAndStartsItsOwnTime) {
    Start();
    const HostObject jo = Activity();
    Host().Call(jo, "makeToast", {std::string("first")});
    Seconds(1.5f);
    Host().Call(jo, "makeToast", {std::string("a second, longer toast")});
    const float width = BoundsOf("HostOverlay/Toast").w;
    // By now 2.5 s have passed since the first toast but only 1 s since the second, so the notice
    // is still up only if its time started again.
    Seconds(1.0f);
    ASSERT_TRUE(Shown("HostOverlay/Toast"));
    EXPECT_EQ(TextAt("HostOverlay/Toast/Text"), "a second, longer toast");
    Host().Call(jo, "makeToast", {std::string("x")});
    // BoundsOf() lays out again, so the new width is there without running a frame.
    EXPECT_LT(BoundsOf("HostOverlay/Toast").w, width) << "the notice fits its text";
    Seconds(2.1f);
    EXPECT_FALSE(Shown("HostOverlay/Toast"));
}

TEST_F(DesktopHostTest, ASleepingLoopWakesWhenTheToastIsDueToGoAndRunsOnWhileAVideoCountsDown) {
    Start();
    const HostObject jo = Activity();
    Frames(1);
    // Infinity means nothing is due and the loop may sleep until something wakes it. A value equal
    // to the clock's time asks for the next frame at once.
    ASSERT_EQ(rt_->NextChange(), std::numeric_limits<double>::infinity());
    Host().Call(jo, "makeToast", {std::string("saved")});
    // Read before the next frame, because the toast's two seconds count from the call.
    const double shown = rt_->GetClock().Time();
    Frames(1);  // the notice's widgets start
    EXPECT_NEAR(rt_->NextChange() - shown, DesktopHost::kToastSeconds, 1e-3);
    // The one frame after the sleep takes it away.
    rt_->Frame(static_cast<float>(rt_->NextChange() - rt_->GetClock().Time()));
    EXPECT_FALSE(Shown("HostOverlay/Toast"));
    EXPECT_EQ(rt_->NextChange(), std::numeric_limits<double>::infinity());

    Host().Call(jo, "VRewardVideo", {});
    // Looks at 0, 2 and 4 s into the video. The loop ends at 6 s, past the countdown, so the close
    // below earns the reward.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rt_->NextChange(), rt_->GetClock().Time()) << "the countdown moves every frame";
        Seconds(2);
    }
    ClickClose();
    EXPECT_EQ(rt_->NextChange(), rt_->GetClock().Time()) << "the reward message waits for the next frame";
    Frames(1);
    EXPECT_EQ(HostRewardProbe::Received(), (std::map<std::string, int>{{"Bridge", 1}}));
    // With the message delivered nothing is left to wait for, and the loop can sleep again.
    EXPECT_EQ(rt_->NextChange(), std::numeric_limits<double>::infinity());
}

// ---- scene loads ----------------------------------------------------------------------------

TEST_F(DesktopHostTest, OverlayAndItsCardsSurviveASceneLoad) {
    Start();
    const HostObject jo = Activity();
    Host().Call(jo, "BannerloadExpressAd_600_90", {});
    Host().Call(jo, "VRewardVideo", {});
    Seconds(1);
    // A Ref turns empty when its object is destroyed, so these two tell whether each object lived
    // through the load, which a fresh lookup by name could not.
    const Ref<Object> overlay(Find("HostOverlay"));
    const Ref<Object> oldCanvas(Find("Canvas"));
    ASSERT_TRUE(overlay);

    rt_->LoadScene("Other");
    Frames(1);  // the load happens at the end of this frame
    ASSERT_EQ(rt_->ActiveSceneName(), "Other");
    EXPECT_FALSE(oldCanvas) << "the game's own objects were replaced";
    Frames(1);  // the new scene's first frame: the cards take up its canvas's scale
    // The same object as before the load, not a new overlay with the same name.
    EXPECT_EQ(overlay.get(), Find("HostOverlay"));
    EXPECT_TRUE(Shown("HostOverlay/Banner"));
    EXPECT_TRUE(Shown("HostOverlay/RewardVideo"));
    EXPECT_FLOAT_EQ(GameScale(), 1.25f);
    // At 1.25 the banner is 750 pixels wide and 112.5 high, with its left edge at (1080 - 750) / 2
    // = 165.
    ExpectRect(BoundsOf("HostOverlay/Banner"), {(kPhone.x - 600 * 1.25f) / 2, 0, 600 * 1.25f, 90 * 1.25f});

    // The video keeps counting across the load, and pays the object of that name now.
    Seconds(4);
    // 60 frames before the load, 2 around it and 240 after make 302, just over the 300 of the
    // countdown. A restart at the load would leave the reward unearned here.
    ClickClose();
    Frames(1);
    EXPECT_EQ(HostRewardProbe::Received(), (std::map<std::string, int>{{"Bridge", 1}}));
}

}  // namespace
