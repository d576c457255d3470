// The game screen: its buttons and the tutorial shown once per install.
#include "PlayTest.h"

namespace {

using namespace playtest;

// Checks what opening, closing and using the game screen leaves behind: the tutorial, the screens
// its buttons lead to, and the picture's zoom, position and marker. The tutorial depends on the
// stored key First, which Start writes itself unless told that the tutorial is unseen.
constexpr const char* kTutorial = "Canvas/GamePanel/TutorialPanel";

class GamePanelTest : public PlayTest {};

TEST_F(GamePanelTest, TheTutorialShowsOnTheFirstOpeningOnlyUntilTheStoreIsCleared) {
    Start({640, 1136}, /*tutorialSeen=*/false);
    EndIntro();  // or the intro takes the tap on the tutorial's close button
    EXPECT_FALSE(Active(kTutorial));
    EXPECT_FALSE(Game().Store().HasKey("First"));
    Manager().OpenPanel(PanelName::GamePanel);
    EXPECT_TRUE(Active(kTutorial));
    EXPECT_EQ(Game().Store().GetInt("First"), 1);
    Game().Click(std::string(kTutorial) + "/CloseBtn");
    EXPECT_FALSE(Active(kTutorial));

    Manager().ClosePanel(PanelName::GamePanel);
    Manager().OpenPanel(PanelName::GamePanel);
    EXPECT_FALSE(Active(kTutorial)) << "a second opening";
    // A restart keeps the store, so First is still set and holds the tutorial back.
    Game().Restart();
    Manager().OpenPanel(PanelName::GamePanel);
    EXPECT_FALSE(Active(kTutorial)) << "after a restart";

    Game().Store().DeleteAll();
    Game().Restart();
    Manager().OpenPanel(PanelName::GamePanel);
    EXPECT_TRUE(Active(kTutorial)) << "a cleared store is a new install";
}

TEST_F(GamePanelTest, EachTopBarButtonOpensItsScreenOverTheGame) {
    const std::pair<const char*, PanelName> buttons[] = {
        {"UI/HintBtn", PanelName::HintPanel},
        {"UI/QuestionBtn", PanelName::QuestionPanel},
        {"UI/ConfigBtn", PanelName::ConfigPanel},
        {"UI/LogBtn", PanelName::LogPanel},
    };
    for (const auto& [path, screen] : buttons) {
        // A fresh game for each row, so that the screen opened by the previous button does not lie
        // over the next one.
        StartPlaying();
        Game().Click(std::string(kGame) + "/" + path);
        EXPECT_TRUE(Shown(screen)) << path;
        EXPECT_TRUE(Shown(PanelName::GamePanel)) << path;
    }
    // Kept out of the table because the back button replaces the game screen instead of opening
    // over it.
    StartPlaying();
    Game().Click(std::string(kGame) + "/UI/BackBtn");
    EXPECT_TRUE(Shown(PanelName::ChoiceLevelPanel));
    EXPECT_FALSE(Shown(PanelName::GamePanel));
}

TEST_F(GamePanelTest, NeitherShowingNorHidingTheScreenResetsThePicture) {
    StartPlaying();
    ZoomTo(2);
    // Within the 300 by 400 drag bounds at 2x, so no clamping should alter it.
    PictureRect().SetLocalPosition({80, -60});
    TapPicture({10, 10});
    Manager().ClosePanel(PanelName::GamePanel);
    Manager().OpenPanel(PanelName::GamePanel);
    EXPECT_NEAR(PictureRect().localScale.x, 2, 1e-4);
    EXPECT_EQ(PictureRect().LocalPosition(), (Vec2{80, -60}));
    // Closing through the manager keeps the marker placed, whereas the back button withdraws it.
    EXPECT_EQ(Picture().pdBtn, 1);
}

}  // namespace
