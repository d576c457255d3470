// The unlock pass at start, from the saved highest progress, "Over" and Openlevel.
#include <gtest/gtest.h>

#include <array>

#include "game_support/GameTestSupport.h"

namespace {

using casebook::JsonData;
using gamesupport::GameHarness;
using gamesupport::TempAssets;

// The flags of every case as text: cases separated by " | ", stages by " ", each stage its
// open mark ('O' or '-') and one mark per question: '.' closed, 'o' open, 'x' open and
// solved, 's' solved but closed.
std::string Flags(const std::vector<JsonData>& cases) {
    std::string out;
    for (const JsonData& c : cases) {
        if (!out.empty()) out += " | ";
        std::string stages;
        for (const auto& stage : c.stage) {
            if (!stages.empty()) stages += " ";
            stages += stage.isStageOpen ? 'O' : '-';
            for (const auto& q : stage.section)
                stages += q.isSectionOpen ? (q.isPrefect ? 'x' : 'o') : (q.isPrefect ? 's' : '.');
        }
        out += stages;
    }
    return out;
}

class UnlockTest : public ::testing::Test {
protected:
    std::string StartWith(std::array<int, 3> max, bool over, const std::vector<int>& stages = {2, 2, 2, 2, 2},
                          const std::string& managerFields = "") {
        gamesupport::WriteStandInGame(assets_, stages, {.without = {}, .managerFields = managerFields});
        game_.reset();
        game_ = std::make_unique<GameHarness>(assets_.Dir());
        auto& store = game_->Store();
        store.SetInt("KIVRAN73maxJsonId", max[0]);
        store.SetInt("KIVRAN73maxStageId", max[1]);
        store.SetInt("KIVRAN73maxSectionId", max[2]);
        if (over) store.SetInt("Over", 1);
        game_->Start();
        return Flags(*game_->Manager().jsonDataList);
    }
    TempAssets assets_;
    std::unique_ptr<GameHarness> game_;
};

TEST_F(UnlockTest, TheFlagsFollowTheHighestProgress) {
    const struct {
        std::array<int, 3> max;
        bool over;
        const char* flags;
    } cases[] = {
        // A fresh store.
        {{1, 1, 1}, false, "Oo... -.... | -.... -.... | -.... -.... | -.... -.... | -.... -...."},
        {{1, 2, 3}, false, "Oxxxx Oxxo. | -.... -.... | -.... -.... | -.... -.... | -.... -...."},
        {{1, 2, 3}, true, "Oxxxx Oxxx. | -.... -.... | -.... -.... | -.... -.... | -.... -...."},
        {{3, 1, 1}, false, "Oxxxx Oxxxx | Oxxxx Oxxxx | Oo... -.... | -.... -.... | -.... -...."},
        // The last question of the game solved: "Over" solves the one the cursor stays on.
        {{5, 2, 4}, true, "Oxxxx Oxxxx | Oxxxx Oxxxx | Oxxxx Oxxxx | Oxxxx Oxxxx | Oxxxx Oxxxx"},
        // Beyond the last case every case counts as finished.
        {{9, 1, 1}, false, "Oxxxx Oxxxx | Oxxxx Oxxxx | Oxxxx Oxxxx | Oxxxx Oxxxx | Oxxxx Oxxxx"},
        // A save from the earlier rules, the highest question carried into case 2.
        {{2, 1, 5}, false, "Oxxxx Oxxxx | Oxxxx -.... | -.... -.... | -.... -.... | -.... -...."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(StartWith(c.max, c.over), c.flags);
    }
}

TEST_F(UnlockTest, OpenlevelOpensTheFirstStagesOfTheFirstCaseWithoutSolvingThem) {
    EXPECT_EQ(StartWith({1, 1, 3}, false, {3, 1}, "\"Openlevel\": 2"), "Oxxoo Ooooo -.... | -....");
    EXPECT_EQ(StartWith({1, 1, 1}, false, {3, 1}, "\"Openlevel\": 0"), "Oo... -.... -.... | -....");
}

TEST_F(UnlockTest, TheStageInProgressStopsAtTheFirstQuestionBeyondTheHighest) {
    gamesupport::WriteContent(assets_, {1});
    assets_.Resource("Json/En/Case1.json", R"({"stage": [{"stageId": 1, "section": [
      {"sectionId": 1}, {"sectionId": 3}, {"sectionId": 2}, {"sectionId": 4}]}]})");
    gamesupport::WriteStandInResources(assets_);
    assets_.Scene("Main", gamesupport::StandInScene());
    GameHarness game(assets_.Dir());
    game.Store().SetInt("KIVRAN73maxSectionId", 2);
    game.Start();
    EXPECT_EQ(Flags(*game.Manager().jsonDataList), "Ox...");
}

TEST_F(UnlockTest, OpenOpensEverythingAndSolvesNothing) {
    StartWith({1, 2, 2}, false, {2, 1});
    game_->Manager().Open();
    EXPECT_EQ(Flags(*game_->Manager().jsonDataList), "Oxxxx Oxooo | Ooooo");
}

TEST_F(UnlockTest, NoCasesNothingToOpen) {
    gamesupport::WriteStandInResources(assets_);
    assets_.Resource("Json/StageNum/StageConfig.json", R"({"stageNum": 0, "stage": []})");
    assets_.Scene("Main", gamesupport::StandInScene());
    GameHarness game(assets_.Dir());
    game.Load();
    game.Manager().Openlevel = 3;
    game.Manager().OpenLevel();
    game.Manager().Open();
    EXPECT_TRUE(game.Manager().jsonDataList->empty());
}

}  // namespace
