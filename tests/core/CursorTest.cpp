// The progress cursor, its roll-overs and the highest progress, and the saved progress.
#include <gtest/gtest.h>

#include <array>

#include "core/GameFault.h"
#include "core/PersonData.h"
#include "game_support/GameTestSupport.h"

namespace {

using casebook::CursorMove;
using casebook::PanelName;
using casebook::PersonData;
using casebook::UIGameManager;
using gamesupport::Calls;
using gamesupport::GameHarness;
using gamesupport::TempAssets;

using Ids = std::array<int, 3>;  // case, stage, question

Ids Cursor(const UIGameManager& m) { return {m.currentJsonId, m.currentStageId, m.currentSectionId}; }
Ids Max(const UIGameManager& m) { return {m.maxJsonId, m.maxStageId, m.maxSectionId}; }

class CursorTest : public ::testing::Test {
protected:
    // Case 1 has three stages, case 2 four, case 3 two.
    void SetUp() override {
        gamesupport::WriteStandInGame(assets_, {3, 4, 2});
        game_ = std::make_unique<GameHarness>(assets_.Dir());
        game_->Start();
        ASSERT_TRUE(game_->Errors().empty()) << game_->Errors().front();
    }
    UIGameManager& M() { return game_->Manager(); }
    // Puts the cursor and the highest progress where a test starts, as a restored save would.
    void Place(Ids cursor, Ids max) {
        auto& m = M();
        m.currentJsonId = cursor[0], m.currentStageId = cursor[1], m.currentSectionId = cursor[2];
        m.UpdateJson();
        m.UpdateStage();
        m.UpdateSection();
        m.maxJsonId = max[0], m.maxStageId = max[1], m.maxSectionId = max[2];
        Calls().clear();
    }
    TempAssets assets_;
    std::unique_ptr<GameHarness> game_;
};

TEST_F(CursorTest, AFreshStoreStartsOnTheFirstQuestionWithEveryScreenRefreshed) {
    EXPECT_EQ(Cursor(M()), (Ids{1, 1, 1}));
    EXPECT_EQ(Max(M()), (Ids{1, 1, 1}));
    EXPECT_EQ(M().currentSection->sectionName, "Q 1.1.1");
    EXPECT_EQ(M().currentStage->stageName, "Stage 1.1");
    EXPECT_EQ(M().currentJson, &(*M().jsonDataList)[0]);
    EXPECT_EQ(M().playNum, 1);
    // Restored stage, then question; then the stage start screen's image and texts.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GamePanel.ChangeImage", "QuestionPanel.ChangeInfo",
                                                 "HintPanel.ChanegeHintInfo", "SolvePanel.ChangeRightImageAndText",
                                                 "StageStrart.ChangeStageStartImage", "StageStrart.ChangeAllText"}));
}

TEST_F(CursorTest, AQuestionBelowOneIsTheFirst) {
    for (int v : {0, -7}) {
        Place({1, 2, 3}, {1, 2, 3});
        M().SetCurrentSectionId(v);
        EXPECT_EQ(Cursor(M()), (Ids{1, 2, 1}));
        EXPECT_EQ(Calls(), (std::vector<std::string>{"QuestionPanel.ChangeInfo", "HintPanel.ChanegeHintInfo",
                                                     "SolvePanel.ChangeRightImageAndText"}));
    }
}

TEST_F(CursorTest, AFifthQuestionMovesExactlyOneStageOnAndShowsTheStageStart) {
    for (int v : {5, 9}) {
        SCOPED_TRACE(v);
        Place({1, 2, 4}, {1, 2, 4});
        const int played = M().playNum;
        M().SetCurrentSectionId(v);
        EXPECT_EQ(Cursor(M()), (Ids{1, 3, 1}));
        EXPECT_EQ(Max(M()), (Ids{1, 3, 1}));
        EXPECT_EQ(M().playNum, played + 1);
        EXPECT_TRUE(M().GetStage(3, 1).isStageOpen);
        EXPECT_TRUE(M().GetSection(1, 3, 1).isSectionOpen);
        EXPECT_FALSE(M().GetSection(2, 3, 1).isSectionOpen);
        EXPECT_EQ(M().currentSection->sectionName, "Q 1.3.1");
        EXPECT_TRUE(game_->Get<gamesupport::TestScreen>("Canvas/StageStrart")->IsShow());
        EXPECT_EQ(Calls(), (std::vector<std::string>{"GamePanel.ChangeImage", "StageStrart.ChangeAllText",
                                                     "QuestionPanel.ChangeInfo", "HintPanel.ChanegeHintInfo",
                                                     "SolvePanel.ChangeRightImageAndText"}));
        M().ClosePanel(PanelName::StageStrart);
    }
}

// Entering a new highest case starts its highest progress at (case, 1, 1): the questions of
// the new case have not been played, whichever case was left.
TEST_F(CursorTest, LeavingACaseStartsTheNewCasesProgressAtItsFirstQuestion) {
    const struct {
        Ids cursor, max, nextCursor, nextMax;
    } cases[] = {
        {{1, 3, 4}, {1, 3, 4}, {2, 1, 1}, {2, 1, 1}},
        {{2, 4, 4}, {2, 4, 4}, {3, 1, 1}, {3, 1, 1}},
    };
    for (const auto& c : cases) {
        Place(c.cursor, c.max);
        M().SetCurrentSectionId(c.cursor[2] + 1);
        EXPECT_EQ(Cursor(M()), c.nextCursor);
        EXPECT_EQ(Max(M()), c.nextMax);
        EXPECT_EQ(M().currentSection->sectionName, "Q " + std::to_string(c.nextCursor[0]) + ".1.1");
        EXPECT_EQ(Calls(), (std::vector<std::string>{"StageStrart.ChangeStageStartImage", "GamePanel.ChangeImage",
                                                     "StageStrart.ChangeAllText", "QuestionPanel.ChangeInfo",
                                                     "HintPanel.ChanegeHintInfo", "SolvePanel.ChangeRightImageAndText"}));
    }
}

// The highest question belongs to the highest case: replaying an earlier case never raises
// it, neither within a stage nor when the earlier case is finished again.
TEST_F(CursorTest, ReplayingAnEarlierCaseLeavesTheHighestProgressAlone) {
    Place({1, 2, 2}, {2, 2, 1});
    M().SetCurrentSectionId(3);
    EXPECT_EQ(Cursor(M()), (Ids{1, 2, 3}));
    EXPECT_EQ(Max(M()), (Ids{2, 2, 1}));

    Place({1, 3, 4}, {3, 2, 2});
    M().SetCurrentSectionId(5);
    EXPECT_EQ(Cursor(M()), (Ids{2, 1, 1}));
    EXPECT_EQ(Max(M()), (Ids{3, 2, 2}));
}

TEST_F(CursorTest, TheHighestProgressFollowsOnlyOnTheHighestStageAndNeverFalls) {
    Place({1, 2, 1}, {1, 2, 1});
    M().SetCurrentSectionId(2);
    EXPECT_EQ(Max(M()), (Ids{1, 2, 2}));
    // Back to an earlier stage and on within it.
    M().SetCurrentStageId(1);
    M().SetCurrentSectionId(4);
    EXPECT_EQ(Cursor(M()), (Ids{1, 1, 4}));
    EXPECT_EQ(Max(M()), (Ids{1, 2, 2}));
    M().SetCurrentSectionId(5);  // into stage 2 again, below the highest question
    EXPECT_EQ(Max(M()), (Ids{1, 2, 2}));
    M().SetCurrentJsonId(0);
    EXPECT_EQ(M().currentJsonId, 1);
    EXPECT_EQ(Max(M()), (Ids{1, 2, 2}));
}

// The lists move the cursor to what the player picks, but only solving moves the highest
// progress: a later question chosen after the open button is not counted as reached.
TEST_F(CursorTest, ChoosingFromTheListsMovesTheCursorOnly) {
    Place({1, 1, 1}, {1, 1, 2});
    M().SetCurrentJsonId(2, CursorMove::Browse);
    M().SetCurrentStageId(3, CursorMove::Browse);
    M().SetCurrentSectionId(4, CursorMove::Browse);
    EXPECT_EQ(Cursor(M()), (Ids{2, 3, 4}));
    EXPECT_EQ(Max(M()), (Ids{1, 1, 2}));
    EXPECT_EQ(M().currentSection->sectionName, "Q 2.3.4");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GamePanel.ChangeImage", "QuestionPanel.ChangeInfo",
                                                 "HintPanel.ChanegeHintInfo", "SolvePanel.ChangeRightImageAndText"}));

    M().Save();
    EXPECT_EQ(game_->Store().GetInt("KIVRAN73maxJsonId"), 1);
    EXPECT_EQ(game_->Store().GetInt("KIVRAN73maxStageId"), 1);
    EXPECT_EQ(game_->Store().GetInt("KIVRAN73maxSectionId"), 2);
    // Nor does the next start, which resumes at the chosen question: nothing beyond the
    // record is marked solved.
    game_->Restart();
    EXPECT_EQ(Cursor(M()), (Ids{2, 3, 4}));
    EXPECT_EQ(Max(M()), (Ids{1, 1, 2}));
    EXPECT_FALSE(M().GetSection(1, 1, 2).isPrefect);
    EXPECT_FALSE(M().GetSection(1, 2, 1).isPrefect);
    EXPECT_TRUE(M().GetSection(1, 1, 1).isPrefect);

    // The same picks as advancing moves would have raised it.
    Place({1, 1, 1}, {1, 1, 2});
    M().SetCurrentJsonId(2);
    M().SetCurrentStageId(3);
    M().SetCurrentSectionId(4);
    EXPECT_EQ(Max(M()), (Ids{2, 3, 4}));
}

TEST_F(CursorTest, LookupsOfWhatDoesNotExistGiveEmptyRecordsAndChangeNothing) {
    auto& m = M();
    const auto stages = m.GetJsonInfo(1).stage.size();
    EXPECT_TRUE(m.GetStage(9, 1).stageName.empty());
    EXPECT_EQ(m.GetStage(9, 1).stageId, 0);
    EXPECT_TRUE(m.GetSection(1, 9, 1).sectionName.empty());
    EXPECT_TRUE(m.GetSection(5, 1, 1).sectionName.empty());
    EXPECT_TRUE(m.GetSection(1, 1, 9).sectionName.empty());
    EXPECT_TRUE(m.GetJsonInfo(9).stage.empty());
    EXPECT_EQ(m.GetJsonInfo(1).stage.size(), stages);
    EXPECT_EQ(m.jsonDataList->size(), 3u);
    EXPECT_EQ(m.GetSectionNum(2), 4);
    EXPECT_THROW(m.GetSectionNum(4), casebook::GameFault);
    EXPECT_THROW(m.GetJsonInfo(0), casebook::GameFault);

    // A cursor on a question that does not exist holds an empty record of its own.
    m.SetCurrentJsonId(7, CursorMove::Browse);
    EXPECT_TRUE(m.currentJson->stage.empty());
    m.currentSection->isPrefect = true;
    EXPECT_FALSE(m.GetSection(1, 1, 7).isPrefect);
}

TEST_F(CursorTest, SaveWritesTheSixKeysInOneBatchAndARestartRestoresThem) {
    Place({2, 3, 2}, {2, 4, 1});
    // A store that fails the last of the six writes: a batch lands whole or not at all.
    struct FailingStore final : gamesupport::ForwardingStore {
        using ForwardingStore::ForwardingStore;
        void SetInt(std::string_view k, int32_t v) override {
            if (k == PersonData::maxSectionId) throw engine::StoreError("disk full");
            ForwardingStore::SetInt(k, v);
        }
    };
    const auto before = game_->Store().Entries();
    game_->Rt().SetStore(std::make_unique<FailingStore>(game_->Store()));
    EXPECT_THROW(M().Save(), engine::StoreError);
    EXPECT_EQ(game_->Store().Entries(), before);

    auto& store = game_->Store();
    game_->Restart();  // back on the harness's own store
    Place({2, 3, 2}, {2, 4, 1});
    M().Save();
    EXPECT_EQ(store.GetInt("KIVRAN73JsonId"), 2);
    EXPECT_EQ(store.GetInt("KIVRAN73StageId"), 3);
    EXPECT_EQ(store.GetInt("KIVRAN73SectionId"), 2);
    EXPECT_EQ(store.GetInt("KIVRAN73maxJsonId"), 2);
    EXPECT_EQ(store.GetInt("KIVRAN73maxStageId"), 4);
    EXPECT_EQ(store.GetInt("KIVRAN73maxSectionId"), 1);
    game_->Restart();
    EXPECT_EQ(Cursor(M()), (Ids{2, 3, 2}));
    EXPECT_EQ(Max(M()), (Ids{2, 4, 1}));
}

TEST_F(CursorTest, TheRestoreReadsZerosAsOneAndRollsOverWhatIsOutOfRange) {
    auto& store = game_->Store();
    store.SetInt("KIVRAN73maxJsonId", 0);
    store.SetInt("KIVRAN73maxStageId", 2);
    store.SetInt("KIVRAN73maxSectionId", 0);
    store.SetInt("KIVRAN73JsonId", 1);
    store.SetInt("KIVRAN73StageId", 2);
    store.SetInt("KIVRAN73SectionId", 7);
    store.SetInt("KIVRAN73isShow", 1);
    game_->Restart();
    EXPECT_EQ(Cursor(M()), (Ids{1, 3, 1}));
    EXPECT_EQ(Max(M()), (Ids{1, 2, 1}));  // the restore moves the cursor, not the record
    EXPECT_EQ(M().playNum, 2);
    EXPECT_EQ(M().isShow, 1);

    // A save written by the earlier rules, with the highest question carried into the new
    // case, is read as it is.
    store.SetInt("KIVRAN73maxJsonId", 2);
    store.SetInt("KIVRAN73maxStageId", 1);
    store.SetInt("KIVRAN73maxSectionId", 5);
    store.SetInt("KIVRAN73JsonId", 2);
    store.SetInt("KIVRAN73StageId", 1);
    store.SetInt("KIVRAN73SectionId", 1);
    game_->Restart();
    EXPECT_EQ(Max(M()), (Ids{2, 1, 5}));
}

TEST_F(CursorTest, TheCountersAreSeededOnTheFirstRunAndReadBackLater) {
    auto& store = game_->Store();
    EXPECT_EQ(store.GetInt("pd"), 1);
    EXPECT_EQ(store.GetInt("tili"), 50);
    EXPECT_EQ(store.GetInt("naozi"), 50);
    store.SetInt("tili", 0);
    store.SetInt("naozi", 7);
    game_->Restart();
    EXPECT_EQ(M().tili, 0);
    EXPECT_EQ(M().naozi, 7);
    EXPECT_EQ(store.GetInt("tili"), 0);
}

}  // namespace
