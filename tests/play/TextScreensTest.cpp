// The question, hint and wait screens.
#include "PlayTest.h"

namespace {

using namespace playtest;

constexpr const char* kTitle = "Canvas/QuestionPanel/bg/ShowTextBG/TitleText";
constexpr const char* kQuestion = "Canvas/QuestionPanel/bg/ShowTextBG/ShowText/Viewport/Content/QuestionText";
constexpr const char* kHint = "Canvas/HintPanel/bg/HintBg/ShowTextBG/HintText";

class TextScreensTest : public PlayTest {};

TEST_F(TextScreensTest, TheQuestionAndHintScreensDescribeTheQuestionUnderTheCursorBeforeTheyShow) {
    StartPlaying();
    GoTo(2, 3, 3);
    const auto& s = *Manager().currentSection;
    EXPECT_EQ(TextAt(kTitle), "3." + s.sectionName);
    EXPECT_EQ(TextAt(kQuestion), s.question);
    EXPECT_EQ(TextAt(kHint), s.hint);
    EXPECT_EQ(TextAt("GameTitleText/Strip/TitleText"), "3.3[" + s.sectionName + "]");

    // Advanced by the solution's next, the question screen opens on the new question.
    Manager().OpenPanel(PanelName::SolvePanel);
    Game().Click("Canvas/SolvePanel/NextBtn");
    ASSERT_TRUE(Shown(PanelName::QuestionPanel));
    const auto& next = *Manager().currentSection;
    EXPECT_EQ(next.sectionId, 4);
    EXPECT_EQ(TextAt(kTitle), "4." + next.sectionName);
    EXPECT_EQ(TextAt(kQuestion), next.question);
    EXPECT_EQ(TextAt(kHint), next.hint);
}

TEST_F(TextScreensTest, ClosingTheQuestionScreenAsksForTheBannerAndTheHintScreenClosesItself) {
    StartPlaying();
    Manager().OpenPanel(PanelName::QuestionPanel);
    NewHostCalls();
    Game().Click("Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn");
    EXPECT_FALSE(Shown(PanelName::QuestionPanel));
    EXPECT_EQ(NewHostCalls(), (std::vector<std::string>{"BannerloadExpressAd_600_90"}));

    Manager().OpenPanel(PanelName::HintPanel);
    Game().Click("Canvas/HintPanel/bg/HintBg/ShowTextBG/CloseBtn");
    EXPECT_FALSE(Shown(PanelName::HintPanel));
    EXPECT_TRUE(NewHostCalls().empty());
}

TEST_F(TextScreensTest, TheWaitScreenLeadsToTheCaseListAndLeavesNoGameScreenUnderIt) {
    StartPlaying();
    Manager().OpenPanel(PanelName::WaitPanel);
    Game().Click("Canvas/WaitPanel/CloseBtn");
    EXPECT_TRUE(Shown(PanelName::ChoiceLevelPanel));
    EXPECT_FALSE(Shown(PanelName::WaitPanel));
    EXPECT_FALSE(Shown(PanelName::GamePanel));
}

}  // namespace
