// The stage start card: the diary title, the stage's name and the case's cover, and the tap
// that hides it.
#include "screens/ScreensTest.h"

#include "screens/QXZhangJieStrart.h"

namespace screenstest {
namespace {

constexpr const char* kCard = "Canvas/StageStrart";

class StageStartTest : public ScreensTest {};

// The zero depends on the case, not on the stage: case 2 with stage 12 gives \"Diary.012\", while
// case 10 with stage 2 gives \"Diary.2\". A language other than \"Cn\", even an unknown one, gets
// the English word.
TEST_F(StageStartTest, TheDiaryTitleWritesTheZeroForTheFirstNineCasesWhateverTheStage) {
    StartAtMenu();
    struct Row {
        const char* language;
        int json, stage;
        const char* title;
    };
    const Row rows[] = {
        {"Cn", 1, 2, "日记.02"}, {"En", 1, 2, "Diary.02"}, {"En", 2, 3, "Diary.03"},
        {"En", 10, 2, "Diary.2"}, {"En", 2, 12, "Diary.012"}, {"Other", 9, 1, "Diary.01"},
    };
    auto& card = *Game().Get<casebook::QXZhangJieStrart>(kCard);
    for (const Row& r : rows) {
        // Set straight on the manager, so that cases 9 and 10 can be tried though the build has
        // only three; the card is then told to rewrite its texts.
        Manager().language = r.language;
        Manager().currentJsonId = r.json;
        Manager().currentStageId = r.stage;
        card.ChangeAllText();
        EXPECT_EQ(TextOf(std::string(kCard) + "/ShowText/Title"), r.title);
    }
}

TEST_F(StageStartTest, ShowsTheStageNameAndTheCaseCover) {
    SaveProgress({2, 3, 1}, {2, 3, 1});
    StartAtMenu();
    // GetStage takes the stage first, then the case.
    EXPECT_EQ(TextOf(std::string(kCard) + "/ShowText/Content"), Manager().GetStage(3, 2).stageName);
    // Covers are numbered from 0, so case 2 has picture 1 and case 1 has picture 0.
    EXPECT_EQ(SpriteOf(std::string(kCard) + "/bg"), "Texture/case/1");
    Manager().currentJsonId = 1;
    Game().Get<casebook::QXZhangJieStrart>(kCard)->ChangeStageStartImage();
    EXPECT_EQ(SpriteOf(std::string(kCard) + "/bg"), "Texture/case/0");
}

TEST_F(StageStartTest, ATapAnywhereHidesItAndShowsTheQuestionBeneath) {
    StartAtMenu();
    Click(std::string(kMenu) + "/StartBtn");
    ASSERT_TRUE(Shown(PanelName::StageStrart));
    Game().Tap(30, 1100);  // a corner, far from its texts
    EXPECT_FALSE(Shown(PanelName::StageStrart));
    EXPECT_EQ(Game().Shown(), (std::vector<std::string>{"GamePanel", "QuestionPanel"}));
    // The same spot again, now that the card is gone.
    Game().Tap(30, 1100);
    EXPECT_FALSE(Shown(PanelName::StageStrart)) << "hidden, it takes no tap";
}

}  // namespace
}  // namespace screenstest
