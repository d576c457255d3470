// The intro picture: the start menu a second after the first frame, the fade of the picture's
// alpha, the switch-off at alpha 0, and what the title line does around it.
#include "screens/ScreensTest.h"

#include "platform/ui/ColorFade.h"
#include "platform/ui/VisibilityGroup.h"

namespace screenstest {
namespace {

constexpr const char* kIntro = "Canvas/StartImage";

class IntroTest : public ScreensTest {
protected:
    engine::Image& Picture() { return *Obj(kIntro).GetComponent<engine::Image>(); }
    // Quarter seconds add up to exactly one second.
    void Quarter() { Game().Rt().Frame(0.25f); }
};

TEST_F(IntroTest, OpensTheStartMenuAtOneSecondAndFadesThePictureOutBeforeSwitchingOff) {
    Load();
    for (int i = 0; i < 3; ++i) {
        Quarter();
        EXPECT_FALSE(Shown(PanelName::StartGamePanel)) << "at " << (i + 1) * 0.25f << " s";
        EXPECT_EQ(Picture().color.a, 1.f) << "the fade waits for the second";
    }
    EXPECT_TRUE(Shown(PanelName::StartImage));
    Quarter();
    EXPECT_TRUE(Shown(PanelName::StartGamePanel));
    EXPECT_TRUE(Obj(kIntro).GetComponent<engine::ColorFade>()->Enabled());

    // The picture fades frame by frame, and the intro stays over the menu until it is clear.
    float before = Picture().color.a;
    int frames = 0;
    while (Active(kIntro) && frames < 600) {
        Game().Frames(1);
        ++frames;
        const float now = Picture().color.a;
        EXPECT_LE(now, before);
        if (Active(kIntro)) {
            EXPECT_TRUE(Shown(PanelName::StartImage));
        }
        before = now;
    }
    EXPECT_GT(frames, 10) << "a fade, not a cut";
    EXPECT_LE(Picture().color.a, 0.f);
    EXPECT_FALSE(Active(kIntro));
    EXPECT_FALSE(Shown(PanelName::StartImage)) << "a switched-off intro no longer counts as shown";
    EXPECT_TRUE(Manager().IsRegistered(PanelName::StartImage));
    Game().Wait(2);
    EXPECT_FALSE(Active(kIntro)) << "never switched on again";
}

TEST_F(IntroTest, StartPressedDuringTheFadeKeepsTheMenuAwayFromTheGame) {
    Load();
    for (int i = 0; i < 4; ++i) Quarter();
    ASSERT_TRUE(Shown(PanelName::StartGamePanel));
    ASSERT_GT(Picture().color.a, 0.f);
    // A tap on the intro's picture reaches nothing; the menu's start button is pressed as a
    // control of the scene would press it.
    ButtonOf(std::string(kMenu) + "/StartBtn").Click();
    ASSERT_FALSE(Shown(PanelName::StartGamePanel));
    Game().Frames(5);
    ASSERT_TRUE(Active(kIntro)) << "still fading";
    EXPECT_FALSE(Shown(PanelName::StartGamePanel));
    EXPECT_TRUE(Shown(PanelName::GamePanel));
}

TEST_F(IntroTest, APictureAlreadyClearSwitchesOffInItsFirstFrameAndNeverOpensTheMenu) {
    Load();
    Picture().color.a = 0;
    Game().Frames(1);
    EXPECT_FALSE(Active(kIntro));
    Game().Wait(1.5f);
    EXPECT_FALSE(Shown(PanelName::StartGamePanel));
}

TEST_F(IntroTest, TheTitleLineShowsOverTheGameOnlyOnceNothingIsAboveIt) {
    Start();
    auto drawn = [&] { return Game().Get<engine::VisibilityGroup>("GameTitleText")->alpha > 0; };
    EXPECT_FALSE(drawn()) << "not over the intro";
    Game().Wait(2.0f);
    EXPECT_FALSE(drawn()) << "not over the menu";
    Click(std::string(kMenu) + "/StartBtn");
    EXPECT_FALSE(drawn()) << "not over the stage start card";
    Click("Canvas/StageStrart");
    Click("Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn");
    EXPECT_TRUE(drawn()) << "over the game, with the intro gone from above it";
    EXPECT_EQ(TextOf("GameTitleText/Strip/TitleText"), "1.1[" + Manager().GetSection(1, 1, 1).sectionName + "]");
}

}  // namespace
}  // namespace screenstest
