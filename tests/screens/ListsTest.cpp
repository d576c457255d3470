// The section list and the question list: their entries, the lock and solved marks, and
// what choosing an entry does to the cursor and the screens.
#include "screens/ScreensTest.h"

#include "screens/QXShowQuestionPanel.h"

namespace screenstest {
namespace {

// Checks the two lists reached from the choice screen, the stages of a case and the questions of a
// stage. ContinueBtn opens the section list; a tap there, or on a case entry's slot, moves the
// manager's cursor and opens the question list, and a tap on a question starts play. The current
// ids follow this browsing while the max ids hold real progress, and the tests keep the two apart.
// SaveProgress comes before StartAtMenu, which loads it.
class ListsTest : public ScreensTest {
protected:
    std::string Section(int i) { return std::string(kSections) + "/Section" + std::to_string(i); }
    std::string Question(int i) { return std::string(kQuestions) + "/Question" + std::to_string(i); }
    std::string CaseSlot(int c, int s) { return std::string(kCases) + "/Stage" + std::to_string(c) + "/Section" + std::to_string(s); }
};

TEST_F(ListsTest, TheSectionListHasEveryConfiguredStageOfTheCaseAndOnlyOpenOnesTakeTaps) {
    UseContent({6});
    SaveProgress({1, 3, 1}, {1, 3, 1});
    StartAtMenu();
    OpenChoice();
    // The second round opens the list again: entries added to the old ones would count 12, not 6.
    for (int round = 0; round < 2; ++round) {
        Click(std::string(kCases) + "/Stage1/ContinueBtn");
        ASSERT_TRUE(Shown(PanelName::SectionPanel));
        EXPECT_EQ(Obj(kSections).ChildCount(), 6u) << "a new list replaces the old one";
        for (int s = 1; s <= 6; ++s) {
            SCOPED_TRACE("stage " + std::to_string(s));
            EXPECT_EQ(TextOf(Section(s) + "/TitleText"), "Stage." + std::to_string(s));
            EXPECT_EQ(TextOf(Section(s) + "/Conent"), "Stage 1." + std::to_string(s));
            EXPECT_EQ(ButtonOf(Section(s)).interactable, s <= 3);
            EXPECT_EQ(Active(Section(s) + "/LockImage"), s > 3);
        }
        Click("Canvas/SectionPanel/bg/Section Scroll View/CloseBtn");
        EXPECT_FALSE(Shown(PanelName::SectionPanel));
        EXPECT_TRUE(Shown(PanelName::ChoiceLevelPanel)) << "the choice screen stays under it";
    }
    // A locked entry ignores a tap.
    Click(std::string(kCases) + "/Stage1/ContinueBtn");
    Click(Section(5));
    EXPECT_TRUE(Shown(PanelName::SectionPanel));
    EXPECT_FALSE(Shown(PanelName::ShowSectionQuestionPanel));
}

TEST_F(ListsTest, ACaseOfThreeStagesStillHasAFourthSlotThatIsEmptyAndLocked) {
    UseContent({3});
    SaveProgress({1, 3, 1}, {1, 3, 1});
    StartAtMenu();
    OpenChoice();
    EXPECT_EQ(TextOf(CaseSlot(1, 3) + "/Conent"), "Stage 1.3");
    EXPECT_EQ(TextOf(CaseSlot(1, 4) + "/TitleText"), "Stage.4");
    // The slot keeps its number but has no stage to name, as this content has no stage 1.4.
    EXPECT_EQ(TextOf(CaseSlot(1, 4) + "/Conent"), "");
    EXPECT_FALSE(ButtonOf(CaseSlot(1, 4)).interactable);
    EXPECT_TRUE(Active(CaseSlot(1, 4) + "/LockImage"));
}

TEST_F(ListsTest, ChoosingAStageMovesTheCursorThereWithTheQuestionOfThatStage) {
    UseContent({4, 4});
    // The cursor stands on stage 1, question 2, while stage 2, question 4 is the highest reached.
    // Question 2 is the id that must survive the choice of stage 3, and 1, 2, 4 is what the max
    // ids must still hold at the end.
    SaveProgress({1, 1, 2}, {1, 2, 4});
    StartAtMenu();
    Click(std::string(kMenu) + "/OpenBtn");  // later stages and cases can be chosen too
    OpenChoice();
    Click(std::string(kCases) + "/Stage1/ContinueBtn");
    Click(Section(3));
    auto& m = Manager();
    EXPECT_EQ(m.CurrentJsonId(), 1);
    EXPECT_EQ(m.CurrentStageId(), 3);
    EXPECT_EQ(m.CurrentSectionId(), 2) << "the question keeps its id until one is chosen";
    // The next answer is judged against this stage's question, and a solve marks this one.
    EXPECT_EQ(m.currentSection, &m.GetSection(2, 3, 1));
    // The question panel's text already follows the cursor although the panel itself is not shown
    // yet.
    EXPECT_NE(TextOf("Canvas/QuestionPanel/bg/ShowTextBG/TitleText").find("Q 1.3.2"), std::string::npos);

    EXPECT_EQ(Game().Shown(), (std::vector<std::string>{"ChoiceLevelPanel", "ShowSectionQuestionPanel"}));
    EXPECT_FALSE(Active(std::string(kChoice) + "/Stage Scroll View")) << "the questions take the cases' place";
    for (int q = 1; q <= 4; ++q) EXPECT_EQ(TextOf(Question(q) + "/Conent"), "Q 1.3." + std::to_string(q));

    // From a case entry's slot of the other case, the same.
    Click(std::string(kChoice) + "/BackBtn");
    Click(CaseSlot(2, 1));
    EXPECT_EQ(m.CurrentJsonId(), 2);
    EXPECT_EQ(m.CurrentStageId(), 1);
    // GetSection takes question, stage, case: question 2 is kept again, now in stage 1 of case 2.
    // Comparing addresses shows that the cursor points at the manager's own record, not at an
    // equal copy.
    EXPECT_EQ(m.currentSection, &m.GetSection(2, 1, 2));
    // Looking at later stages and cases reaches none of them.
    EXPECT_EQ(m.maxJsonId, 1);
    EXPECT_EQ(m.maxStageId, 2);
    EXPECT_EQ(m.maxSectionId, 4);
}

TEST_F(ListsTest, QuestionEntriesShowTheirLockAndSolvedMarks) {
    StartAtMenu();
    OpenChoice();
    Click(std::string(kCases) + "/Stage1/Section1");
    struct Row {
        bool open, solved;
        bool lock, mark, takesTaps;
    };
    // All four pairs of open and solved. Lock and taps follow open alone and the mark follows
    // solved alone, so a solved but locked question shows both pictures.
    const Row rows[] = {
        {true, true, false, true, true},
        {true, false, false, false, true},
        {false, false, true, false, false},
        {false, true, true, true, false},
    };
    // The reference matters: the flags are set in the manager's own stage, which the click above
    // made current.
    auto& questions = Manager().currentStage->section;
    for (int i = 0; i < 4; ++i) {
        questions[static_cast<std::size_t>(i)].isSectionOpen = rows[i].open;
        questions[static_cast<std::size_t>(i)].isPrefect = rows[i].solved;
    }
    // The entries were filled when the list opened; this makes them read the changed flags.
    Game().Get<casebook::QXShowQuestionPanel>("Canvas/ShowSectionQuestionPanel")->UpdateQuestion();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("open " + std::to_string(rows[i].open) + ", solved " + std::to_string(rows[i].solved));
        const std::string entry = Question(i + 1);
        EXPECT_EQ(TextOf(entry + "/TitleText"), "QUESTION." + std::to_string(i + 1));
        EXPECT_EQ(Active(entry + "/LockImage"), rows[i].lock);
        EXPECT_EQ(Active(entry + "/PrefectImage"), rows[i].mark);
        EXPECT_EQ(ButtonOf(entry).interactable, rows[i].takesTaps);
    }
}

TEST_F(ListsTest, ChoosingAQuestionPlaysItWithTheStageStartCardOnlyForTheFirst) {
    // Question 4 of stage 2 is the highest reached, so 1 and 3 are both open, and replaying either
    // must leave maxSectionId at 4.
    SaveProgress({1, 2, 4}, {1, 2, 4});
    for (const int q : {1, 3}) {
        SCOPED_TRACE("question " + std::to_string(q));
        StartAtMenu();
        OpenChoice();
        Click(std::string(kCases) + "/Stage1/Section2");
        Click(Question(q));
        auto& m = Manager();
        EXPECT_EQ(m.CurrentSectionId(), q);
        EXPECT_EQ(m.maxSectionId, 4);
        std::vector<std::string> shown = {"GamePanel", "QuestionPanel"};
        if (q == 1) shown.push_back("StageStrart");
        EXPECT_EQ(Game().Shown(), shown);
        if (q == 1) {
            EXPECT_EQ(TextOf("Canvas/StageStrart/ShowText/Title"), "Diary.02");
            EXPECT_EQ(TextOf("Canvas/StageStrart/ShowText/Content"), m.GetStage(2, 1).stageName);
        }
    }
}

}  // namespace
}  // namespace screenstest
