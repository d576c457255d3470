// The screen fit at the end of the start-up, and the title line.
#include <gtest/gtest.h>

#include "core/GameTitleText.h"
#include "platform/ui/VisibilityGroup.h"
#include "game_support/GameTestSupport.h"
#include "platform/ui/Canvas.h"

namespace {

using casebook::GameTitleText;
using casebook::PanelName;
using gamesupport::GameHarness;
using gamesupport::TempAssets;

// The first case has ten stages so that the title can be tested with a two-digit stage number.
class ScreenFitTest : public ::testing::Test {
protected:
    void SetUp() override { gamesupport::WriteStandInGame(assets_, {10, 1}); }
    TempAssets assets_;
};

TEST_F(ScreenFitTest, TheInterfaceIsScaledByTheSmallerRatioAndTurnedOnALandscapeScreen) {
    // The factor is the smaller of width / 640 and height / 1136. For 1536 x 2048 these are 2.4
    // and about 1.803, so the height decides; for 1080 x 1920 they are 1.6875 and about 1.690, so
    // the width does.
    const struct {
        engine::Vec2 screen;
        float factor;
        float rotation;
    } cases[] = {
        {{1080, 1920}, 1.6875f, 0},
        {{1080, 2340}, 1.6875f, 0},
        {{1536, 2048}, 2048.f / 1136.f, 0},
        {{750, 1334}, 1.171875f, 0},
        {{640, 1136}, 1, 0},
        {{1000, 1000}, 1000.f / 1136.f, 0},  // a square screen counts as portrait
        {{1920, 1080}, 1.6875f, 90},        // against 1136 x 640, after the turn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
        GameHarness game(assets_.Dir(), {.screen = c.screen, .language = engine::SystemLanguage::English, .host = false});
        game.Start();
        EXPECT_FLOAT_EQ(game.Get<engine::Canvas>("Canvas")->ScaleFactor(), c.factor);
        for (const auto& [text, name] : casebook::AllPanelNames()) {
            // Some listed names have no screen, and GetObj() raises a fault for those.
            if (!game.Manager().IsRegistered(name)) continue;
            // The turn is applied to each registered screen's own rectangle, so every one of them
            // has to be checked.
            EXPECT_EQ(game.Manager().GetObj(name)->Rect().rotation, c.rotation) << text;
        }
        EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
    }
}

TEST_F(ScreenFitTest, TheLastStartStepHandsOverTheMusicAndOpensTheIntro) {
    GameHarness game(assets_.Dir());
    game.Start();
    // Compared by address: the manager must hold the very sources in the scene, not merely some
    // audio source.
    EXPECT_EQ(game.Manager().audioSource.get(), game.Get<engine::AudioSource>("UICamera"));
    EXPECT_EQ(game.Manager().btnAudio.get(), game.Get<engine::AudioSource>("PlayButtonAudio"));
    EXPECT_TRUE(game.Manager().audioSource->loop);
    EXPECT_EQ(game.Shown(), std::vector<std::string>{"StartImage"});
}

TEST_F(ScreenFitTest, TheTitleLineShowsStageQuestionAndName) {
    GameHarness game(assets_.Dir());
    game.Start();
    auto& m = game.Manager();
    auto* title = GameTitleText::Instance();
    ASSERT_NE(title, nullptr);
    title->UpdateTitleText();
    EXPECT_EQ(title->TitleText->GetText(), "1.1[Q 1.1.1]");
    m.SetCurrentStageId(10);
    m.SetCurrentSectionId(4);
    title->UpdateTitleText();
    EXPECT_EQ(title->TitleText->GetText(), "10.4[Q 1.10.4]");
}

// Shown with the game screen only, and never over a screen that lies above it.
TEST_F(ScreenFitTest, TheTitleLineShowsOnlyOverTheGameScreen) {
    GameHarness game(assets_.Dir());
    game.Start();
    auto& m = game.Manager();
    auto* title = GameTitleText::Instance();
    // Visibility is settled while a frame runs, so each change needs one frame before the check.
    // The screen's own state and its group's alpha must agree.
    auto shownAfterAFrame = [&] {
        game.Frames(1);
        return title->IsShow() && title->Group()->alpha == 1;
    };
    EXPECT_FALSE(shownAfterAFrame()) << "the intro is up";
    m.ClosePanel(PanelName::StartImage);
    EXPECT_FALSE(shownAfterAFrame()) << "nothing to title before the game screen is shown";
    EXPECT_EQ(title->Group()->alpha, 0);
    m.OpenPanel(PanelName::GamePanel);
    EXPECT_TRUE(shownAfterAFrame());

    // Overlays that are no registered screen cover it too: a dialog later under the canvas,
    // and the game screen's own overlay drawn after its controls.
    engine::Object* gameScreen = m.GetObj(PanelName::GamePanel);
    // This child stays active to the end and the title still shows again below, so "UI" by itself
    // does not count as a cover.
    gameScreen->AddChild(std::make_unique<engine::Object>("UI"));
    engine::Object* tutorial = gameScreen->AddChild(std::make_unique<engine::Object>("TutorialPanel"));
    EXPECT_FALSE(shownAfterAFrame()) << "the tutorial is up";
    tutorial->SetActive(false);
    EXPECT_TRUE(shownAfterAFrame());
    // Added last beside the game screen and so above it. No registry entry exists for it, so the
    // title must find it through the canvas's children.
    engine::Object* dialog = gameScreen->Parent()->AddChild(std::make_unique<engine::Object>("TiDialog"));
    EXPECT_FALSE(shownAfterAFrame()) << "a dialog is up";
    // Hidden through its group while the object stays active; the tutorial above was switched off
    // as an object. Both ways must uncover the title.
    dialog->AddComponent<engine::VisibilityGroup>()->Hide();
    EXPECT_TRUE(shownAfterAFrame()) << "a hidden dialog covers nothing";
    dialog->SetActive(false);
    m.OpenPanel(PanelName::QuestionPanel);
    EXPECT_FALSE(shownAfterAFrame());
    m.ClosePanel(PanelName::QuestionPanel);
    EXPECT_TRUE(shownAfterAFrame());
    m.OpenPanel(PanelName::ConfigPanel);
    EXPECT_FALSE(shownAfterAFrame());
    m.ClosePanel(PanelName::ConfigPanel);
    m.ClosePanel(PanelName::GamePanel);
    EXPECT_FALSE(shownAfterAFrame());
}

TEST_F(ScreenFitTest, TheTitleLineOutlivesASceneReloadAndTheReloadedCopyGoes) {
    GameHarness game(assets_.Dir());
    game.Start();
    // Taken before the reload, so that the checks can tell the surviving title from a new copy
    // with the same name.
    engine::Ref<GameTitleText> first(GameTitleText::Instance());
    // The label is followed separately, because a title that survived without its text object
    // would have nothing to write to.
    engine::Ref<engine::Text> label(first->TitleText.get());
    game.Rt().LoadScene("Main");
    game.Frames(2);
    EXPECT_TRUE(first);
    EXPECT_EQ(GameTitleText::Instance(), first.get());
    EXPECT_TRUE(label);
    int titles = 0;
    // Each comparison adds 0 or 1. A count of 2 would mean that the reloaded scene's copy stayed
    // beside the old title.
    for (engine::Object* root : game.Rt().GetScene().Roots()) titles += root->Name() == "GameTitleText";
    EXPECT_EQ(titles, 1);
    // Refreshed by the next move of the new scene's cursor.
    game.Manager().SetCurrentSectionId(3);
    first->UpdateTitleText();
    // Read through the old label: the surviving title must take its numbers from the new scene's
    // manager, at stage 1 and question 3.
    EXPECT_EQ(label->GetText(), "1.3[Q 1.1.3]");
}

}  // namespace
