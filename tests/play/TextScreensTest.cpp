// The question, hint and wait screens.
#include "PlayTest.h"
#include "play/QXTipPanel.h"

namespace {

using namespace playtest;

constexpr const char* kTitle = "Canvas/QuestionPanel/bg/ShowTextBG/TitleText";
constexpr const char* kQuestion = "Canvas/QuestionPanel/bg/ShowTextBG/ShowText/Viewport/Content/QuestionText";
constexpr const char* kHint = "Canvas/HintPanel/bg/HintBg/ShowTextBG/HintText";

class TextScreensTest : public PlayTest {};

// The texts are read without this test opening either screen, so they have to be filled in when
// the cursor moves. Otherwise a screen could open on the previous question's text.
TEST_F(TextScreensTest, TheQuestionAndHintScreensDescribeTheQuestionUnderTheCursorBeforeTheyShow) {
    StartPlaying();
    GoTo(2, 3, 3);
    const auto& s = *Manager().currentSection;
    EXPECT_EQ(TextAt(kTitle), "3." + s.sectionName);
    EXPECT_EQ(TextAt(kQuestion), s.question);
    EXPECT_EQ(TextAt(kHint), s.hint);
    // The strip's title puts 3.3 before the name; the case, 2 here, does not appear in it.
    EXPECT_EQ(TextAt("GameTitleText/Strip/TitleText"), "3.3[" + s.sectionName + "]");

    // Advanced by the solution's next, the question screen opens on the new question.
    Manager().OpenPanel(PanelName::SolvePanel);
    Game().Click("Canvas/SolvePanel/NextBtn");
    ASSERT_TRUE(Shown(PanelName::QuestionPanel));
    // Taken afresh, since s still refers to the question that next has left.
    const auto& next = *Manager().currentSection;
    EXPECT_EQ(next.sectionId, 4);
    EXPECT_EQ(TextAt(kTitle), "4." + next.sectionName);
    EXPECT_EQ(TextAt(kQuestion), next.question);
    EXPECT_EQ(TextAt(kHint), next.hint);
}

TEST_F(TextScreensTest, ClosingTheQuestionScreenAsksForTheBannerAndTheHintScreenClosesItself) {
    StartPlaying();
    Manager().OpenPanel(PanelName::QuestionPanel);
    // Each call hands over the host calls made since the one before. This one is dropped, so the
    // check below sees only what the close button causes.
    NewHostCalls();
    Game().Click("Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn");
    EXPECT_FALSE(Shown(PanelName::QuestionPanel));
    EXPECT_EQ(NewHostCalls(), (std::vector<std::string>{"BannerloadExpressAd_600_90"}));

    Manager().OpenPanel(PanelName::HintPanel);
    Game().Click("Canvas/HintPanel/bg/HintBg/ShowTextBG/CloseBtn");
    EXPECT_FALSE(Shown(PanelName::HintPanel));
    // Closing the hint must leave the banner alone: not one host call since the check above.
    EXPECT_TRUE(NewHostCalls().empty());
}

TEST_F(TextScreensTest, TheHintCardFitsItsHintShortOrLong) {
    StartPlaying();
    auto bounds = [&](const std::string& path) { return Game().Find(path)->Rect().WorldBounds(); };
    const std::string card = "Canvas/HintPanel/bg/HintBg", close = "Canvas/HintPanel/bg/HintBg/ShowTextBG/CloseBtn";
    // Measured before any hint is changed, as the height that a short hint has to keep.
    const float sceneHeight = bounds(card).h;
    std::string words;
    // Twenty times 20 characters make a hint of 400.
    for (int i = 0; i < 20; ++i) words += "a clue that decides ";
    // Twice the longest hint of the cases.
    for (const std::string& hint : {std::string("Short."), words}) {
        SCOPED_TRACE(hint.size());
        Manager().currentSection->hint = hint;
        // The hint is changed directly in the section, so the panel has to be told to take it over
        // before it is shown and measured.
        Manager().GetPanel<casebook::QXTipPanel>(PanelName::HintPanel)->ChanegeHintInfo();
        Manager().OpenPanel(PanelName::HintPanel);
        Game().Frames(1);
        auto* text = Game().Get<engine::Text>(kHint);
        const auto t = bounds(kHint), c = bounds(card), b = bounds(close);
        // Half a unit is allowed for rounding between the wanted height and the box.
        EXPECT_LE(text->PreferredHeight(), text->Rect().Size().y + 0.5f) << "every line inside the text's box";
        // World bounds start at the lower edge and y grows upwards, so the text's bottom is
        // compared with the button's top.
        EXPECT_GE(t.y, b.y + b.h) << "the text stays above the card's buttons";
        EXPECT_GE(c.y, 0.f);
        // World bounds are scaled, so the screen's 1136 units are scaled as well.
        EXPECT_LE(c.y + c.h, 1136 * Scale()) << "the card stays on the screen";
        // Only "Short.", with 6 characters, is below 10, so this branch and the next take one hint
        // each.
        if (hint.size() < 10) {
            EXPECT_FLOAT_EQ(c.h, sceneHeight) << "a short hint keeps the card as drawn";
        }
        if (hint == words) {
            EXPECT_GT(c.h, sceneHeight) << "a long one makes it taller";
        }
        // Closed so that the next hint opens the card anew.
        Game().Click(close);
    }
}

TEST_F(TextScreensTest, TheWaitScreenLeadsToTheCaseListAndLeavesNoGameScreenUnderIt) {
    StartPlaying();
    Manager().OpenPanel(PanelName::WaitPanel);
    Game().Click("Canvas/WaitPanel/CloseBtn");
    EXPECT_TRUE(Shown(PanelName::ChoiceLevelPanel));
    EXPECT_FALSE(Shown(PanelName::WaitPanel));
    // The game screen has to go too, or it would stay active beneath the case list.
    EXPECT_FALSE(Shown(PanelName::GamePanel));
}

}  // namespace
