// The facade as a root of its own: one for the life of the game, whatever scene loads bring.
#include "AdsTestSupport.h"
#include "ads/AdmobInterface.h"
#include "ads/AnalyticsSetup.h"

namespace adstest {
namespace {

class AdmobInterfaceTest : public AdsTest {
public:
    casebook::AdmobInterface* Facade() { return casebook::AdmobInterface::instance.get(); }
    int FacadesInScene() {
        int n = 0;
        Rt().GetScene().ForEachObject([&](engine::Object& o) {
            if (!o.PendingDestroy() && o.GetComponent<casebook::AdmobInterface>()) ++n;
        });
        return n;
    }
};

TEST_F(AdmobInterfaceTest, AReloadedSceneKeepsTheFirstFacadeAndTellsTheHostNothingNew) {
    Start(SceneWith(AdRoot(R"(, { "type": "AnalyticsSetup", "appId": "6512f0c3b8a1d24e7c9f3a05", "channelId": "desktop" })")));
    Until(1.5);
    casebook::AdmobInterface* first = Facade();
    ASSERT_NE(first, nullptr);
    engine::Object* oldCanvas = Find("Canvas");
    const auto callsBefore = Calls();

    Rt().LoadScene("Main");
    Seconds(2);
    ASSERT_NE(Find("Canvas"), oldCanvas) << "the scene did not load again";
    EXPECT_EQ(FacadesInScene(), 1);
    EXPECT_EQ(Facade(), first);
    EXPECT_EQ(Calls(), callsBefore) << "the copy or its bridges spoke to the host";
    std::size_t starts = 0;
    for (const auto& e : Rt().GetAnalytics().Events()) starts += e.kind == "start";
    EXPECT_EQ(starts, 1u);

    // Requests and the reward callback still go through the first facade's bridge.
    int rewards = 0;
    Facade()->ShowRewardVideo([&] { ++rewards; });
    HostSends("TestBackCall");
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Calls().back(), std::vector<std::string>{"VRewardVideo"});
}

TEST_F(AdmobInterfaceTest, WithoutItsBridgeTheFacadeSkipsEveryRequest) {
    Start(SceneWith(R"({ "name": "AdmobInterface", "components": [ { "type": "AdmobInterface" } ] })"));
    ASSERT_NE(Facade(), nullptr);
    const auto before = Calls();
    Facade()->ShowBanner();
    Facade()->HideBanner();
    Facade()->ShowRect();
    Facade()->HiddenShowRect();
    Facade()->ShowRewardVideo([] {});
    Facade()->MakeToast("hi");
    EXPECT_EQ(Calls(), before);
    EXPECT_TRUE(before.empty());
}

TEST_F(AdmobInterfaceTest, AnalyticsStartsOnceWithItsSettingsAndAppendsJsonLines) {
    const auto file = assets_.Dir() / "analytics.jsonl";
    rt_.reset();
    engine::Log::SetConsole(false);
    assets_.Scene("Main", SceneWith(AdRoot(R"(, { "type": "AnalyticsSetup", "appId": "6512f0c3b8a1d24e7c9f3a05", "channelId": "desktop" })")));
    rt_ = std::make_unique<engine::Runtime>(assets_.Dir());
    rt_->SetAnalytics(std::make_unique<engine::Analytics>(file));
    rt_->LoadSceneNow("Main");
    Frames(1);
    rt_->GetAnalytics().MissionBegin("1");
    rt_->LoadScene("Main");
    Frames(2);

    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "start");
    EXPECT_EQ(lines[0]["name"], "6512f0c3b8a1d24e7c9f3a05");
    EXPECT_EQ(lines[0]["params"]["channel"], "desktop");
    EXPECT_EQ(lines[1]["kind"], "missionBegin");
}

}  // namespace
}  // namespace adstest
