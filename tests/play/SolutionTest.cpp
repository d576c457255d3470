// The solution screen: its picture and text, and next across a stage, a case and the end.
#include "PlayTest.h"

#include "platform/Runtime.h"
#include "screens/QXXuanGuanPanel.h"

namespace {

using namespace playtest;

constexpr const char* kNext = "Canvas/SolvePanel/NextBtn";

class SolutionTest : public PlayTest {
protected:
    // The choice screen's count of solved questions.
    int Solved() { return Game().Get<casebook::QXXuanGuanPanel>("Canvas/ChoiceLevelPanel")->rightNum; }
    std::vector<int> Cursor() { return {Manager().currentJsonId, Manager().currentStageId, Manager().currentSectionId}; }
    // Read in the same order as Cursor(), so that the two can be compared with one expected list.
    std::vector<int> SavedCursor() {
        auto& s = Game().Store();
        return {s.GetInt("KIVRAN73JsonId"), s.GetInt("KIVRAN73StageId"), s.GetInt("KIVRAN73SectionId")};
    }
    // Events are appended in order, so the search runs from the back to find the latest mission.
    // With none begun the result is empty, which equals no stage number.
    std::string LastMission() {
        const auto& events = Game().Rt().GetAnalytics().Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == "missionBegin") return it->name;
        return "";
    }
};

TEST_F(SolutionTest, TheScreenShowsTheAnswerPictureAtItsSizeAndTheIndentedAnswer) {
    StartPlaying();
    auto& section = *Manager().currentSection;
    auto* picture = Game().Get<engine::Image>("Canvas/SolvePanel/RightImage");
    // The content may name the picture with or without its extension, and both must lead to the
    // same sprite.
    for (const std::string name : {"Answer1_2_3.png", "Answer1_2_3"}) {
        section.answer_image = name;
        section.answer_w = 300;
        section.answer_h = 200;
        section.answer = "The key was in the lock.";
        // The fields were changed behind the screen's back, so it is told to read them again
        // before it is checked.
        Manager().CallPanel(PanelName::SolvePanel, "ChangeRightImageAndText");
        // Stops the test here, as the next line reads through the sprite.
        ASSERT_TRUE(picture->sprite) << name;
        EXPECT_EQ(picture->sprite->name, "Texture/Image/answer/Answer1_2_3") << name;
        EXPECT_EQ(picture->Rect().Size(), (Vec2{300, 200}));
        EXPECT_EQ(TextAt("Canvas/SolvePanel/ShowText/Viewport/Content/Text"), "       The key was in the lock.");
    }
}

TEST_F(SolutionTest, NextMovesOnWithinAStageAcrossAStageAndAcrossACase) {
    // A stage holds four questions. From {1, 2, 4} the question wraps to 1 and the stage rises to
    // 3; from {1, 4, 4} the stage wraps too and the case rises to 2. Only a step into a new stage
    // shows the stage start card.
    struct Case {
        std::vector<int> from, to;
        bool stageStart;
    } const cases[] = {
        {{1, 1, 1}, {1, 1, 2}, false},
        {{1, 2, 4}, {1, 3, 1}, true},
        {{1, 4, 4}, {2, 1, 1}, true},
        {{2, 4, 4}, {3, 1, 1}, true},
    };
    for (const Case& c : cases) {
        StartPlaying();
        GoTo(c.from[0], c.from[1], c.from[2]);
        // Closed beforehand, so that the check after the click sees only whether next opened the
        // card.
        Manager().ClosePanel(PanelName::StageStrart);
        Manager().OpenPanel(PanelName::SolvePanel);
        Game().Click(kNext);
        EXPECT_EQ(Cursor(), c.to);
        EXPECT_EQ(SavedCursor(), c.to) << "saved";
        EXPECT_TRUE(Manager().currentSection->isSectionOpen);
        EXPECT_TRUE(Shown(PanelName::QuestionPanel));
        EXPECT_FALSE(Shown(PanelName::SolvePanel));
        EXPECT_EQ(Shown(PanelName::StageStrart), c.stageStart);
        // The mission carries the stage number without the case: from {1, 4, 4} to {2, 1, 1} it is
        // "1".
        EXPECT_EQ(LastMission(), std::to_string(c.to[1])) << "the mission is the new stage";
    }
}

TEST_F(SolutionTest, NextAfterTheLastQuestionOfAllContentEndsOnTheWaitScreen) {
    StartPlaying();
    // The end is read from the loaded configuration, so the test holds when cases are added.
    // GetSectionNum gives the number of stages in a case; the 4 below is the last question of a
    // stage.
    const int cases = Manager().stageconfig.stageNum;
    const int stages = Manager().GetSectionNum(cases);
    GoTo(cases, stages, 4);
    Manager().OpenPanel(PanelName::SolvePanel);
    Game().Click(kNext);
    EXPECT_TRUE(Shown(PanelName::WaitPanel));
    EXPECT_FALSE(Shown(PanelName::SolvePanel));
    EXPECT_FALSE(Shown(PanelName::QuestionPanel));
    EXPECT_EQ(Game().Store().GetInt("Over"), 1);
    // There is no question to move to, so the cursor, live and saved, must stay on the last one
    // and not run past the content.
    EXPECT_EQ(Cursor(), (std::vector<int>{cases, stages, 4})) << "the cursor stays";
    EXPECT_EQ(SavedCursor(), (std::vector<int>{cases, stages, 4}));
    EXPECT_EQ(LastMission(), std::to_string(stages));
}

TEST_F(SolutionTest, AQuestionCountsAsSolvedOnceHoweverOftenItsSolutionIsShown) {
    StartPlaying();
    GoTo(1, 1, 2);
    // The count can rise only for a question not solved before, so the test needs one to start
    // from.
    ASSERT_FALSE(Manager().currentSection->isPrefect);
    // Kept because next moves currentSection to the following question, while the mark belongs to
    // the one just solved.
    casebook::SectionData* solving = Manager().currentSection;
    const int before = Solved();
    Manager().OpenPanel(PanelName::SolvePanel);
    Game().Click(kNext);
    EXPECT_TRUE(solving->isPrefect);
    EXPECT_EQ(Solved(), before + 1);

    // The same question goes through the same steps, now already marked as solved, and the count
    // must stay at before + 1.
    GoTo(1, 1, 2);
    Manager().OpenPanel(PanelName::SolvePanel);
    Game().Click(kNext);
    EXPECT_EQ(Solved(), before + 1) << "shown again: not counted again";
}

TEST_F(SolutionTest, TheListButtonLeavesTheGameForTheCaseListWithoutMovingTheCursor) {
    StartPlaying();
    GoTo(1, 2, 3);
    Manager().OpenPanel(PanelName::SolvePanel);
    Game().Click("Canvas/SolvePanel/ListBtn");
    EXPECT_TRUE(Shown(PanelName::ChoiceLevelPanel));
    EXPECT_FALSE(Shown(PanelName::GamePanel));
    EXPECT_FALSE(Shown(PanelName::SolvePanel));
    // Leaving by the list is not progress: the question left is still the current one.
    EXPECT_EQ(Cursor(), (std::vector<int>{1, 2, 3}));
}

}  // namespace
