// The diary log: the lines of the stage under the cursor as far as the player has come, the
// line objects across showings, and the sheet sliding in and out.
#include "screens/ScreensTest.h"

#include "screens/QXLogPanel.h"

namespace screenstest {
namespace {

// Opens the diary log from the game screen and reads its line objects directly from the panel. The
// lines depend on the cursor's question in the manager's current stage, so any SaveProgress, then
// StartAtMenu and ContinueIntoGame, have to come before OpenLog. The last test steps the clock
// instead, with waits on either side of the slide's end.
class LogTest : public ScreensTest {
protected:
    casebook::QXLogPanel& Log() { return *Game().Get<casebook::QXLogPanel>(kLog); }
    void OpenLog() { Click(std::string(kGameUi) + "/LogBtn"); }
    engine::Object& Lines() { return *Log().content; }
};

TEST_F(LogTest, EarlierQuestionsWithTheirAnswersTheCurrentOneWithoutAndNoneLater) {
    struct Row {
        int question;
        std::vector<bool> shown;
    };
    for (const Row& r : {Row{1, {true, false, false, false}}, Row{4, {true, true, true, true}}}) {
        SCOPED_TRACE("question " + std::to_string(r.question));
        SaveProgress({1, 1, r.question}, {1, 1, 4});
        StartAtMenu();
        ContinueIntoGame();
        OpenLog();
        ASSERT_TRUE(Shown(PanelName::LogPanel));
        const auto& questions = Manager().currentStage->section;
        for (std::size_t i = 0; i < 4; ++i) {
            engine::Object& line = *Log().gameObjects[i];
            EXPECT_EQ(line.Parent(), &Lines());
            EXPECT_EQ(line.ActiveSelf(), r.shown[i]) << "line " << i + 1;
            const auto& q = questions[i];
            const std::string heading = std::to_string(i + 1) + ":" + q.sectionName + " " + q.question;
            const std::string expected = static_cast<int>(i) + 1 == r.question ? heading : heading + "\n（" + q.answer + "）\n";
            if (r.shown[i]) {
                EXPECT_EQ(line.GetComponent<engine::Text>()->GetText(), expected) << "line " << i + 1;
            }
        }
    }
}

TEST_F(LogTest, EachShowingRebuildsTheFourLinesAndLeavesNoOldOnes) {
    SaveProgress({1, 2, 3}, {1, 2, 3});
    StartAtMenu();
    ContinueIntoGame();
    OpenLog();
    // Shown again while already open; lines added to the old ones would count 8.
    Log().Show();
    Game().Frames(1);
    EXPECT_EQ(Lines().ChildCount(), 4u);
    // Child 2 is the third line, the cursor's own question, hence no answer after it.
    EXPECT_EQ(Lines().Child(2)->GetComponent<engine::Text>()->GetText(), "3:" + Manager().currentSection->sectionName + " " +
                                                                            Manager().currentSection->question);
}

TEST_F(LogTest, TheSheetSlidesInBeforeItsShadeAndOutBeforeTheScreenHides) {
    StartAtMenu();
    ContinueIntoGame();
    auto& sheet = *Log().LogPanel;
    EXPECT_FLOAT_EQ(sheet.Rect().LocalPosition().x, -1001.f) << "resting off-screen";
    OpenLog();
    Game().Wait(0.5f);
    // The slide ends between 0.5 and 0.75 s: the shade is still off here and on after the next
    // wait.
    EXPECT_FALSE(Active(std::string(kLog) + "/dd")) << "not before the sheet is in";
    Game().Wait(0.25f);
    EXPECT_NEAR(sheet.Rect().LocalPosition().x, -206.1f, 1e-3);
    EXPECT_TRUE(Active(std::string(kLog) + "/dd"));

    Click(std::string(kLog) + "/bg/ShowTextBG/CloseBtn");
    EXPECT_FALSE(Active(std::string(kLog) + "/dd")) << "off from the press";
    Game().Wait(0.5f);
    EXPECT_TRUE(Shown(PanelName::LogPanel)) << "shown while it slides out";
    Game().Wait(0.25f);
    EXPECT_FALSE(Shown(PanelName::LogPanel));
    EXPECT_FLOAT_EQ(sheet.Rect().LocalPosition().x, -1001.f);
    EXPECT_FALSE(Active(std::string(kLog) + "/dd"));
}

}  // namespace
}  // namespace screenstest
