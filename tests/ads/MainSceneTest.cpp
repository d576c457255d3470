// The ad objects of the real main scene, and a run of the whole program on it through the
// automation interface, with and without the host.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/AdmobInterface.h"
#include "ads/TtadManager.h"
#include "app/App.h"
#include "game_support/GameTestSupport.h"
#include "platform/ui/Text.h"

namespace adstest {
namespace {

namespace fs = std::filesystem;
using casebook::PanelName;
using gamesupport::GameHarness;
using nlohmann::json;

TEST(MainScene, CarriesTheFacadeWithItsBridgesAndThePanelsHidden) {
    GameHarness game(gamesupport::RealAssets());
    game.Start();
    auto* facade = casebook::AdmobInterface::instance.get();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->GetObject()->Path(), "AdmobInterface");
    EXPECT_TRUE(game.Rt().GetScene().IsKeptAcrossLoads(facade->GetObject()));
    EXPECT_EQ(facade->ttadManager.get(), game.Get<casebook::TtadManager>("AdmobInterface/TtadManager"));
    EXPECT_NE(facade->gdtad.get(), nullptr);
    EXPECT_EQ(game.Rt().GetHost().CallbackObject(), "TtadManager");
    EXPECT_TRUE(game.Rt().GetAnalytics().Started());

    for (const char* path : {"Canvas/ReviewPanel", "Canvas/Ad2Panel", "Canvas/NetConnect"}) {
        ASSERT_NE(game.Find(path), nullptr) << path;
        EXPECT_FALSE(game.Find(path)->ActiveSelf()) << path;
    }
    auto* recommend = game.Manager().GetObj(PanelName::RcommendPanel);
    EXPECT_EQ(recommend->Path(), "Canvas/RcommendPanel");
    EXPECT_FALSE(game.Manager().GetPanel<casebook::BasePanel>(PanelName::RcommendPanel)->IsShow());

    // The captions come from the language table once a panel shows.
    game.Find("Canvas/ReviewPanel")->SetActive(true);
    game.Frames(1);
    EXPECT_EQ(game.Get<engine::Text>("Canvas/ReviewPanel/bg/ReviewBtn/Text")->GetText(), "Rate now");
    EXPECT_EQ(game.Get<engine::Text>("Canvas/ReviewPanel/bg/Title")->GetText(), "Enjoying the casebook?");
}

// The program on the real scene: a script, its dump and the analytics file.
class ProgramRun : public ::testing::Test {
protected:
    json Run(const std::string& script, std::vector<std::string> extra = {}) {
        const fs::path dir = assets_.Dir() / "run";
        fs::create_directories(dir);
        std::ofstream(dir / "s.script") << script;
        const std::string assets = gamesupport::RealAssets().string(), data = (dir / "data").string(),
                          scriptFile = (dir / "s.script").string(), dump = (dir / "dump.json").string();
        std::vector<std::string> args = {"casebook", "--headless", "--assets", assets, "--data-dir", data,
                                         "--script", scriptFile, "--dump", dump, "--screen", "1080x2340"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        EXPECT_EQ(casebook::RunCasebook(static_cast<int>(argv.size()), argv.data()), 0);
        std::ifstream in(dump);
        return json::parse(in);
    }
    fs::path DataDir() { return assets_.Dir() / "run" / "data"; }
    ptest::TempAssets assets_;
};

TEST_F(ProgramRun, TheDumpShowsTheHostCallsInOrder) {
    const json d = Run("wait 1.1\nhost BannerBtnClick\nhost BannerBtnClickFK\nkey back\nwait 2\n");
    const json expected = json::array({
        {"GetInstance", "com.tovrel.csjad.MainActivity", "TtadManager"},
        {"Init", "5283047", "0", "948216375", "948216402", "0", "0", "0", "948216519", "0", "0"},
        {"Init", "1110842396", "7031583914260857", "0", "0", "0"},
        {"InitBanner"},
        {"Init_VRewardVideo", "TtadManager"},
        {"Init_Banner600_500", 280, 280, 0, 0, 0, 243},
        {"BannerloadExpressAd_600_90"},
        {"BannerloadExpressAd_600_500_custom"},
        {"makeToast", "再次按下返回退出!"},
    });
    EXPECT_EQ(d["hostCalls"], expected);
    std::ifstream analytics(DataDir() / "analytics.jsonl");
    std::string first;
    ASSERT_TRUE(std::getline(analytics, first));
    const json start = json::parse(first);
    EXPECT_EQ(start["kind"], "start");
    EXPECT_EQ(start["name"], "6512f0c3b8a1d24e7c9f3a05");
    EXPECT_EQ(start["params"]["channel"], "desktop");
}

TEST_F(ProgramRun, WithoutTheHostOnlyTheScaleIsLogged) {
    const json d = Run("wait 1.1\nkey back\n", {"--no-host"});
    EXPECT_EQ(d["hostCalls"], json::array({{"GetInstance", "com.tovrel.csjad.MainActivity", "TtadManager"}}));
    bool scale = false;
    for (const auto& line : d["log"]) {
        const std::string text = line[1];
        scale = scale || text == "1.21875";
        EXPECT_FALSE(text.starts_with("ad ") || text == "Splash") << text;
    }
    EXPECT_TRUE(scale);
}

}  // namespace
}  // namespace adstest
