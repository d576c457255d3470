// The review, promo and recommendation panels and the host's `skip`, in a game scene of
// stand-in screens with the real ad objects, driven by real clicks and host messages.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "ads/RcommendPanel.h"
#include "core/GameDataManager.h"
#include "core/PersonData.h"
#include "game_support/GameTestSupport.h"
#include "platform/ui/Image.h"

namespace adstest {
namespace {

using casebook::PanelName;
using gamesupport::GameHarness;
using nlohmann::json;

constexpr const char* kStore = "https://example.org/store";

json Button(const std::string& name, float y) {
    return {{"name", name},
            {"rect", {{"pos", {0, y}}, {"size", {240, 88}}}},
            {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}};
}

// Stand-in screens, the ad root, and the three panels with their buttons where the game has them.
void WriteGame(const ptest::TempAssets& assets) {
    gamesupport::WriteStandInGame(assets, {2, 1}, {.without = {PanelName::RcommendPanel}, .managerFields = {}});
    // This is the picture the recommendation screen is expected to show when it opens.
    assets.Png("Texture/Image/illust/Stage1_1", 1200, 1600);
    json scene = json::parse(gamesupport::StandInScene({.without = {PanelName::RcommendPanel}, .managerFields = {}}));
    // A reference, so the panels inserted below end up in the scene itself.
    json& canvas = scene["objects"][1];
    auto panel = [](const std::string& name, const std::string& type, const std::vector<json>& buttons) {
        return json{{"name", name},
                    {"rect", {{"anchors", "stretch"}, {"insets", {0, 0, 0, 0}}}},
                    {"components", {{{"type", type}}}},
                    {"children", {{{"name", "bg"}, {"rect", {{"size", {520, 440}}}}, {"children", buttons}}}}};
    };
    const json recommend = {{"name", "RcommendPanel"},
                            {"rect", {{"size", {600, 800}}}},
                            {"components", {{{"type", "Image"}}, {{"type", "RcommendPanel"}}}}};
    // Below the intro image, which stays last.
    auto& children = canvas["children"];
    // Each panel goes in just before the last child, so the three keep the order of this list. The
    // end is asked for again on every pass because an insertion invalidates earlier iterators.
    for (const json& p : {recommend, panel("ReviewPanel", "ReviewPanel", {Button("ReviewBtn", -60), Button("NoThanksBtn", -160)}),
                          panel("Ad2Panel", "Ad2Panel", {Button("CloseBtn", -160)})})
        children.insert(children.end() - 1, p);
    // This comes after the canvas is finished: appending may reallocate the objects array, and the
    // canvas reference would then dangle.
    scene["objects"].push_back(json::parse(AdRoot()));
    assets.Scene("Main", scene.dump(2));
}

// The assets are written in the constructor, so they are in place before a test builds its
// GameHarness on the folder. Each test gets a fixture, and so a folder, of its own.
class PanelsTest : public ::testing::Test {
protected:
    PanelsTest() { WriteGame(assets_); }
    // Shows a panel as a control of the scene would, with the intro image (on top of every
    // screen until it has faded) out of the way.
    void Show(GameHarness& game, const std::string& path) {
        game.Manager().ClosePanel(PanelName::StartImage);
        game.Find(path)->SetActive(true);
        game.Frames(1);
    }
    // Counts debug lines whose whole text matches, so that a test can tell one line from two. Each
    // comparison adds 0 or 1.
    static std::size_t DebugLines(const std::string& text) {
        std::size_t n = 0;
        for (const auto& l : engine::Log::Lines()) n += l.level == engine::LogLevel::Debug && l.text == text;
        return n;
    }
    ptest::TempAssets assets_;
};

TEST_F(PanelsTest, TheReviewButtonOpensTheStorePageOncePerInstallation) {
    GameHarness game(assets_.Dir());
    game.Start();
    EXPECT_FALSE(game.Find("Canvas/ReviewPanel")->ActiveSelf());
    EXPECT_EQ(game.Manager().isShow, 0);

    Show(game, "Canvas/ReviewPanel");
    game.Click("Canvas/ReviewPanel/bg/ReviewBtn");
    EXPECT_EQ(game.Rt().GetSystem().OpenedUrls(), std::vector<std::string>{kStore});
    EXPECT_EQ(DebugLines("这里是安卓设备"), 1u);
    // The visit must be recorded both in the store and in the running manager. The stored value is
    // what a restart can still find.
    EXPECT_EQ(game.Store().GetInt(casebook::PersonData::isShow), 1);
    EXPECT_EQ(game.Manager().isShow, 1);
    EXPECT_FALSE(game.Find("Canvas/ReviewPanel")->ActiveSelf());

    // Again in the same run: the panel only closes.
    Show(game, "Canvas/ReviewPanel");
    game.Click("Canvas/ReviewPanel/bg/ReviewBtn");
    EXPECT_EQ(game.Rt().GetSystem().OpenedUrls().size(), 1u);
    EXPECT_FALSE(game.Find("Canvas/ReviewPanel")->ActiveSelf());

    game.Restart();
    // The count is taken after the restart and compared with a later one, so the check holds
    // whether or not the log outlives the restart.
    const std::size_t lines = DebugLines("这里是安卓设备");
    EXPECT_EQ(game.Manager().isShow, 1);
    Show(game, "Canvas/ReviewPanel");
    game.Click("Canvas/ReviewPanel/bg/ReviewBtn");
    // The first run had one address in this list. Empty here means that the restarted game has a
    // new list and that the click added nothing to it.
    EXPECT_TRUE(game.Rt().GetSystem().OpenedUrls().empty());
    EXPECT_EQ(DebugLines("这里是安卓设备"), lines);
    EXPECT_FALSE(game.Find("Canvas/ReviewPanel")->ActiveSelf());
    // The streamed message is evaluated only when the check fails, that is when there is an error,
    // so front() is not called on an empty list.
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(PanelsTest, NoThanksAndThePromosCloseJustClose) {
    GameHarness game(assets_.Dir());
    game.Start();
    EXPECT_FALSE(game.Find("Canvas/Ad2Panel")->ActiveSelf());
    Show(game, "Canvas/ReviewPanel");
    game.Click("Canvas/ReviewPanel/bg/NoThanksBtn");
    EXPECT_FALSE(game.Find("Canvas/ReviewPanel")->ActiveSelf());
    // Asking for the key rather than its value also catches a 0 being written: declining must
    // leave no trace in the store.
    EXPECT_FALSE(game.Store().HasKey(casebook::PersonData::isShow));
    EXPECT_TRUE(game.Rt().GetSystem().OpenedUrls().empty());

    Show(game, "Canvas/Ad2Panel");
    game.Click("Canvas/Ad2Panel/bg/CloseBtn");
    EXPECT_FALSE(game.Find("Canvas/Ad2Panel")->ActiveSelf());
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(PanelsTest, TheRecommendationScreenIsRegisteredHiddenAndOpensWithItsPicture) {
    GameHarness game(assets_.Dir());
    game.Start();
    auto* panel = game.Manager().GetPanel<casebook::RcommendPanel>(PanelName::RcommendPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetObject()->Path(), "Canvas/RcommendPanel");
    EXPECT_FALSE(panel->IsShow());
    // Unlike the review and promo panels, this screen hides by its group's alpha and its object
    // stays active, so ActiveSelf says nothing about whether it shows.
    EXPECT_TRUE(panel->GetObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(panel->Group()->alpha, 0);

    game.Manager().OpenPanel(PanelName::RcommendPanel);
    EXPECT_TRUE(panel->IsShow());
    const auto* image = panel->GetComponent<engine::Image>();
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->name, "Texture/Image/illust/Stage1_1");
    // Close is called by name through the registry, without naming the method of the class
    // directly.
    engine::ComponentRegistry::CallMethod(*panel->GetObject(), "Close", "");
    EXPECT_FALSE(panel->IsShow());
}

TEST_F(PanelsTest, SkipStartsTheSceneAfreshWithTheCasesLoadedOnce) {
    GameHarness game(assets_.Dir());
    game.Start();
    // A reference to the list of the singleton, so the size checked after the skip is the current
    // one. A copy would say 2 whatever the reload did.
    const auto& cases = casebook::GameDataManager::Instance().jsonDataList;
    ASSERT_EQ(cases.size(), 2u);
    engine::Object* oldCanvas = game.Find("Canvas");
    casebook::UIGameManager* oldManager = &game.Manager();
    // Start-up calls to the host are spread over time, so the count is taken only after they have
    // had time to arrive. A late one would otherwise look like a call made by the reload.
    game.Wait(1.5f);
    const std::size_t calls = game.Rt().GetHost().Calls().size();

    game.Run("host skip");
    game.Frames(2);
    // The old pointers serve only for comparing addresses. They must not be dereferenced after the
    // skip, since the scene they pointed into has been replaced.
    EXPECT_NE(game.Find("Canvas"), oldCanvas);
    EXPECT_NE(&game.Manager(), oldManager);
    EXPECT_EQ(cases.size(), 2u) << "the case list was loaded on top of the old one";
    // The arguments are in the reverse order of the name: GetStage(2, 1) is stage 2 of case 1,
    // "Stage 1.2". The two lookups together show that both cases are in their places after the
    // reload.
    EXPECT_EQ(game.Manager().GetStage(2, 1).stageName, "Stage 1.2");
    EXPECT_EQ(game.Manager().GetStage(1, 2).stageName, "Stage 2.1");
    EXPECT_EQ(game.Rt().GetHost().Calls().size(), calls) << "the reload spoke to the host again";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

}  // namespace
}  // namespace adstest
