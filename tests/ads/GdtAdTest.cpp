// The second bridge: its start-up calls, its reward paid once per video, and nothing without
// a running activity.
#include "AdsTestSupport.h"
#include "ads/GdtAd.h"
#include "platform/scene/ComponentRegistry.h"

namespace adstest {
namespace {

using Call = std::vector<std::string>;

// The second bridge alone, so that its calls are the only ones.
std::string SecondOnly() {
    return SceneWith(R"({ "name": "GdtAd", "components": [
        { "type": "GdtAd", "App_ID": "1110842396", "Banner_ID": "7031583914260857" } ] })");
}

class GdtAdTest : public AdsTest {
public:
    casebook::GdtAd* Bridge() { return Get<casebook::GdtAd>("GdtAd"); }
};

TEST_F(GdtAdTest, StartInitsWithItsFiveSettingsAndPreparesTheBannerAfterAThirdOfASecond) {
    Start(SecondOnly());
    EXPECT_EQ(Calls(), (std::vector<Call>{{"Init", "1110842396", "7031583914260857", "0", "0", "0"}}));
    EXPECT_EQ(desktop_->SecondSlots(), kSecondSlots);
    Until(0.3 - ptest::kDt);
    EXPECT_EQ(Calls().size(), 1u);
    Until(0.3);
    Seconds(3);
    EXPECT_EQ(Calls(), (std::vector<Call>{{"Init", "1110842396", "7031583914260857", "0", "0", "0"}, {"InitBanner"}}));
    EXPECT_EQ(Debug(), std::vector<std::string>{"ad InitBanner"});
}

TEST_F(GdtAdTest, ItsOperationsCallTheHostByNameAndLogTheirLine) {
    const std::vector<std::pair<const char*, Call>> cases = {
        {"ShowBanner", {"ShowBanner"}}, {"HidBanner", {"HidBanner"}},   {"InitInters", {"InitInters"}},
        {"ShowInters", {"ShowInters"}}, {"InitNative", {"InitNative"}}, {"ShowNative", {"ShowNative"}},
        {"HidNative", {"HidNative"}},   {"InitRward", {"InitRward", "GdtAd"}},
    };
    Start(SecondOnly());
    Until(0.5);
    for (const auto& [method, call] : cases) {
        SCOPED_TRACE(method);
        engine::Log::Clear();
        ASSERT_TRUE(engine::ComponentRegistry::CallMethod(*Find("GdtAd"), method, ""));
        EXPECT_EQ(Calls().back(), call);
        EXPECT_EQ(Debug(), std::vector<std::string>{std::string("ad ") + method});
    }
}

TEST_F(GdtAdTest, EachVideoPaysItsRewardOnce) {
    Start(SecondOnly());
    int first = 0, second = 0;
    Bridge()->InitRward();  // the host's callbacks come to this object from now on
    Bridge()->ShowReward([&] { ++first; });
    EXPECT_EQ(Calls().back(), Call{"ShowReward"});
    engine::Log::Clear();
    HostSends("TestBackCall");
    HostSends("TestBackCall", "ignored");
    EXPECT_EQ(first, 1) << "a repeated callback credited the same video again";
    EXPECT_EQ(Logged("激励视频回调"), 1u);

    Bridge()->ShowReward([&] { ++second; });
    HostSends("TestBackCall");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Logged("激励视频回调"), 2u);
}

TEST_F(GdtAdTest, WithoutARunningActivityNothingIsSentOrStored) {
    Start(SecondOnly(), HostKind::None);
    int rewards = 0;
    Bridge()->ShowReward([&] { ++rewards; });
    Bridge()->ShowBanner();
    Bridge()->TestBackCall();
    Seconds(1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Debug().empty());
    EXPECT_EQ(rewards, 0);
}

}  // namespace
}  // namespace adstest
