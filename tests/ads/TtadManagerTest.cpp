// The main bridge against the recording desktop host: what reaches the host at start and
// when, each request with its log line, the reward callback, the back key, and the same
// without a host.
#include <functional>

#include "AdsTestSupport.h"
#include "ads/AdmobInterface.h"
#include "ads/TtadManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace adstest {
namespace {

using Call = std::vector<std::string>;

// A recorded call is a list with the method name first and its arguments after it. This builds the
// expected entry for a method whose arguments are a whole slot list.
std::vector<std::string> Prefixed(const std::string& first, const std::vector<std::string>& rest) {
    std::vector<std::string> out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// Neither helper keeps a pointer: both look their object up on each call, which matters because
// several tests call Start repeatedly in a loop.
class TtadManagerTest : public AdsTest {
public:
    casebook::TtadManager* Bridge() { return Get<casebook::TtadManager>("AdmobInterface/TtadManager"); }
    casebook::AdmobInterface* Facade() { return casebook::AdmobInterface::instance.get(); }
};

TEST_F(TtadManagerTest, StartNamesItsObjectThenInitsThenPreparesVideoBeforeRectangle) {
    Start();
    // The scale is logged before any call; "GetInstance" names the object the callbacks go to.
    const auto debug = Debug();
    // Stops the test here if nothing was logged, since front() on an empty list is undefined.
    ASSERT_FALSE(debug.empty());
    EXPECT_EQ(debug.front(), "1");
    ASSERT_GE(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0], (Call{"GetInstance", "com.tovrel.csjad.MainActivity", "TtadManager"}));
    EXPECT_EQ(Calls()[1], Prefixed("Init", kMainSlots));
    EXPECT_EQ(desktop_->MainSlots(), kMainSlots);

    // Checking one frame step before the due time and again at it pins the call to that moment.
    // The same is done for the rectangle at 1.0 s.
    Until(0.8 - ptest::kDt);
    EXPECT_EQ(CountOf("Init_VRewardVideo"), 0u);
    Until(0.8);
    EXPECT_EQ(CountOf("Init_VRewardVideo"), 1u);
    EXPECT_EQ(CountOf("Init_Banner600_500"), 0u);
    Until(1.0 - ptest::kDt);
    EXPECT_EQ(CountOf("Init_Banner600_500"), 0u);
    Until(1.0);
    // Two further seconds give any unexpected late call time to arrive before the whole list is
    // compared.
    Seconds(2);
    // The second bridge starts beside it and prepares its banner at 0.3 s.
    EXPECT_EQ(Calls(), (std::vector<Call>{{"GetInstance", "com.tovrel.csjad.MainActivity", "TtadManager"},
                                          Prefixed("Init", kMainSlots),
                                          Prefixed("Init", kSecondSlots),
                                          {"InitBanner"},
                                          {"Init_VRewardVideo", "TtadManager"},
                                          {"Init_Banner600_500", "280", "280", "0", "0", "0", "200"}}));
    // Nothing else of the main network is prepared: the banner comes with its first request.
    EXPECT_EQ(CountOf("Init_Banner600_90"), 0u);
    EXPECT_EQ(Logged("ad video"), 1u);
    // Two banner calls reached the host, InitBanner and Init_Banner600_500, yet only one line is
    // expected: preparing the second bridge's banner does not write this text.
    EXPECT_EQ(Logged("ad banner"), 1u);
}

TEST_F(TtadManagerTest, RectanglePlacementFollowsTheScreenHeight) {
    // The offset is 200 scaled by height / 1920 and cut to a whole number. 2340 gives 243.75 and
    // so 243, and 1600 gives 166.67 and so 166, where rounding would give 244 and 167.
    const std::vector<std::pair<float, int>> cases = {{1920, 200}, {2340, 243}, {2400, 250}, {1280, 133}, {1600, 166}};
    for (const auto& [height, bottom] : cases) {
        SCOPED_TRACE(height);
        Start(SceneWith(AdRoot()), HostKind::Desktop, {1080, height});
        Until(1.0);
        // Without this the loop below would pass when the call was never made, as it checks only
        // the entries it finds.
        ASSERT_EQ(CountOf("Init_Banner600_500"), 1u);
        for (const auto& c : Calls()) {
            if (c[0] == "Init_Banner600_500") {
                EXPECT_EQ(c, (Call{c[0], "280", "280", "0", "0", "0", std::to_string(bottom)}));
            }
        }
        // The host must also have understood the argument: it reports the same offset in pixels.
        EXPECT_EQ(desktop_->RectBottomPixels(), bottom);
    }
}

TEST_F(TtadManagerTest, EachRequestMakesItsHostCallThenWritesItsLogLine) {
    struct Case {
        const char* what;
        std::function<void(TtadManagerTest&)> request;
        Call call;            // empty: nothing reaches the host
        const char* logLine;  // empty: no line
    };
    // Wraps a facade method that takes no arguments. The facade is looked up when the request
    // runs, not when the table is built, because the table is filled before Start has created the
    // scene.
    auto facade = [](void (casebook::AdmobInterface::*op)()) {
        return [op](TtadManagerTest& t) { (t.Facade()->*op)(); };
    };
    auto byName = [](const char* method, std::string argument = "") {
        // An ASSERT leaves only this lambda, not the test. The argument is captured by value, so
        // it outlives the call to byName.
        return [method, argument](TtadManagerTest& t) {
            ASSERT_TRUE(engine::ComponentRegistry::CallMethod(*t.Find("AdmobInterface/TtadManager"), method, argument)) << method;
        };
    };
    // Call and log line are independent: MakeToast reaches the host without a line,
    // onInterstitialEvent writes a line without a call, and ShowInterstitialIE does neither. Many
    // requests share a text such as "ad inter", so the line alone cannot tell which request ran;
    // the recorded call does.
    const std::vector<Case> cases = {
        {"ShowBanner", facade(&casebook::AdmobInterface::ShowBanner), {"BannerloadExpressAd_600_90"}, "ad banner"},
        {"HideBanner", facade(&casebook::AdmobInterface::HideBanner), {"CloseBanner600_90"}, "ad banner"},
        {"ShowRect", facade(&casebook::AdmobInterface::ShowRect), {"BannerloadExpressAd_600_500_custom"}, "ad banner"},
        {"HiddenShowRect", facade(&casebook::AdmobInterface::HiddenShowRect), {"CloseBanner600_500_custom"}, "ad banner"},
        {"ShowRewardVideo", [](TtadManagerTest& t) { t.Facade()->ShowRewardVideo([] {}); }, {"VRewardVideo"}, "ad video"},
        {"MakeToast", [](TtadManagerTest& t) { t.Facade()->MakeToast("托斯特 toast"); }, {"makeToast", "托斯特 toast"}, ""},
        {"ShowInterstitialIE", facade(&casebook::AdmobInterface::ShowInterstitialIE), {}, ""},
        {"RemoveBanner", facade(&casebook::AdmobInterface::RemoveBanner), {}, ""},
        {"onRewardedVideoEvent", [](TtadManagerTest& t) { t.Facade()->onRewardedVideoEvent("closed", "x"); }, {}, ""},
        {"onInterstitialEvent", [](TtadManagerTest& t) { t.Facade()->onInterstitialEvent("closed", "x"); }, {}, "onInterstitialEvent"},
        // The bridge's own operations, as controls of the scene and the host reach them.
        {"ShowSplash", byName("ShowSplash"), {"Splash", "TtadManager"}, "Splash"},
        {"LoadBanner", byName("LoadBanner"), {"Init_Banner600_90"}, "ad banner"},
        {"LoadInteraction", byName("LoadInteraction"), {"Init_Interaction"}, "ad video"},
        {"InteractionBtnClick", byName("InteractionBtnClick"), {"InteractionloadAd"}, "ad inter"},
        {"LoadInformation", byName("LoadInformation"), {"Init_FkInformation"}, "ad inter"},
        {"ShowInformation2", byName("ShowInformation2"), {"OkFKInformation_custom"}, "ad inter"},
        {"HideInformation2", byName("HideInformation2"), {"CloseFkInformation_custom"}, "ad inter"},
        {"inInformation", byName("inInformation"), {"OkFKInformation"}, "ad inter"},
        {"InfoHidden", byName("InfoHidden"), {"CloseFkInformation"}, "ad inter"},
        {"MakeToast by name", byName("MakeToast", "hi"), {"makeToast", "hi"}, ""},
    };
    Start();
    Until(1.5);  // past the start-up preparations
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists keep growing over the whole table, so each request is judged by what it adds
        // to these sizes.
        const std::size_t calls = Calls().size(), lines = engine::Log::Lines().size();
        c.request(*this);
        const auto now = Calls();
        if (c.call.empty()) {
            EXPECT_EQ(now.size(), calls);
        } else {
            // Exactly one new call, and it must be fatal if not: back() is only the request's own
            // call when nothing else was added.
            ASSERT_EQ(now.size(), calls + 1);
            EXPECT_EQ(now.back(), c.call);
        }
        const auto& log = engine::Log::Lines();
        std::vector<std::string> added;
        for (std::size_t i = lines; i < log.size(); ++i)
            if (log[i].level == engine::LogLevel::Debug) added.push_back(log[i].text);
        // Tests the first character, which is the terminator when the expected line is the empty
        // string.
        if (*c.logLine) {
            EXPECT_EQ(added, std::vector<std::string>{c.logLine});
        } else {
            EXPECT_TRUE(added.empty()) << added.front();
        }
    }
}

TEST_F(TtadManagerTest, WithoutAHostNothingButTheStaticCallAndTheScale) {
    Start(SceneWith(AdRoot()), HostKind::None, {1080, 2340});
    int rewards = 0;
    Facade()->ShowBanner();
    Facade()->ShowRect();
    Facade()->ShowRewardVideo([&] { ++rewards; });
    Facade()->MakeToast("hi");
    for (const char* m : {"ShowSplash", "LoadInteraction", "InteractionBtnClick", "InfoHidden"})
        engine::ComponentRegistry::CallMethod(*Find("AdmobInterface/TtadManager"), m, "");
    // The callback arrives although the request never reached a host. The reward must still not
    // run, so a request without a host may not leave a reward pending.
    Rt().GetHost().SendMessage("TtadManager", "TestBackCall");
    PressBack();
    Seconds(2);

    for (const auto& c : Calls()) EXPECT_EQ(c[0], "GetInstance") << "an instance call without a host: " << c[0];
    EXPECT_EQ(CountOf("GetInstance"), 1u);
    EXPECT_EQ(rewards, 0);
    // The scale is the screen height over 1920: 2340 / 1920 = 1.21875.
    EXPECT_EQ(Debug().front(), "1.21875");
    for (const char* line : {"ad banner", "ad video", "ad inter", "Splash"}) EXPECT_EQ(Logged(line), 0u) << line;
    // A single press must not quit, even though no toast could tell the player about it.
    EXPECT_FALSE(Rt().GetSystem().QuitRequested());
}

TEST_F(TtadManagerTest, OnlyTheLatestRewardRunsAndOnlyOnce) {
    Start();
    std::vector<std::string> ran;
    HostSends("TestBackCall");  // before any request: nothing pending
    EXPECT_TRUE(ran.empty());

    Facade()->ShowRewardVideo([&] { ran.push_back("first"); });
    // A second request before any callback replaces the first one's reward, which is then never
    // run.
    Facade()->ShowRewardVideo([&] { ran.push_back("second"); });
    HostSends("TestBackCall", "a text the bridge ignores");
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    // The reward was used up by the first message, so a repeated one pays nothing.
    HostSends("TestBackCall");
    EXPECT_EQ(ran, std::vector<std::string>{"second"});

    // Using up a reward must not block the next: a new request is paid as usual.
    Facade()->ShowRewardVideo([&] { ran.push_back("third"); });
    HostSends("TestBackCall");
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "third"}));
}

TEST_F(TtadManagerTest, TheHostsVideoPaysOutWhenClosedAfterItsCountdown) {
    Start();
    Until(1.0);
    int rewards = 0;
    Facade()->ShowRewardVideo([&] { ++rewards; });
    Frames(1);
    ASSERT_TRUE(desktop_->VideoPlaying());
    // Runs a little past the full length of the video, so that the countdown is over when the
    // button is clicked.
    Seconds(engine::DesktopHost::kVideoSeconds + 0.1f);
    // Layout is brought up to date before the button's bounds are read, as the click is aimed at
    // their centre.
    Rt().Layout();
    const engine::Bounds close = Find("HostOverlay/RewardVideo/CloseBtn")->Rect().WorldBounds();
    Rt().GetEvents().Click({close.x + close.w / 2, close.y + close.h / 2}, Rt().GetScene());
    Frames(2);
    EXPECT_FALSE(desktop_->VideoPlaying());
    EXPECT_EQ(rewards, 1);
}

TEST_F(TtadManagerTest, BackKeyToastsOnTheFirstPressAndQuitsOnASecondWithinTheWindow) {
    struct Case {
        const char* what;
        HostKind host;
        std::vector<float> pressesAt;  // seconds after the first press
        std::size_t toasts;
        bool quits;
    };
    // The window ends somewhere between 1.4 s and 2 s after a press. A press that comes too late
    // counts as a first press again: with 0, 2 and 2.5 s, the second press shows another toast and
    // the third, 0.5 s after it, quits. Without a host the same window applies, only with no
    // toast.
    const std::vector<Case> cases = {
        {"one press", HostKind::Desktop, {0}, 1, false},
        {"again after 1 s", HostKind::Desktop, {0, 1.0f}, 1, true},
        {"again after 1.4 s", HostKind::Desktop, {0, 1.4f}, 1, true},
        {"again only after 2 s", HostKind::Desktop, {0, 2.0f}, 2, false},
        {"after 2 s, then 0.5 s later", HostKind::Desktop, {0, 2.0f, 2.5f}, 2, true},
        {"no host, twice within 1.5 s", HostKind::None, {0, 1.0f}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(SceneWith(AdRoot()), c.host);
        Until(1.5);
        // The presses are timed from where the clock really stands, since Until may stop slightly
        // past the time asked for.
        const double first = SinceStart();
        for (float at : c.pressesAt) {
            Until(first + at);
            // Checked before every press, so a quit can only come from the last one in the list.
            ASSERT_FALSE(Rt().GetSystem().QuitRequested());
            PressBack();
        }
        Frames(1);
        std::size_t toasts = 0;
        for (const auto& call : Calls())
            if (call[0] == "makeToast") {
                ++toasts;
                EXPECT_EQ(call, (Call{"makeToast", "再次按下返回退出!"}));
            }
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(Rt().GetSystem().QuitRequested(), c.quits);
        // Without a quit, the last press was one that toasted, so its text must still be on the
        // screen a frame later.
        if (c.host == HostKind::Desktop && !c.quits) {
            EXPECT_TRUE(desktop_->ToastShown());
            EXPECT_EQ(desktop_->ToastText(), "再次按下返回退出!");
        }
    }
}

}  // namespace
}  // namespace adstest
