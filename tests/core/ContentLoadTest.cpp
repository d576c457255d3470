// Loading the stage configuration and the case files when the manager is created.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameDataManager.h"
#include "core/Test.h"
#include "game_support/GameTestSupport.h"

namespace {

using casebook::GameDataManager;
using casebook::JsonData;
using gamesupport::GameHarness;
using gamesupport::TempAssets;

class ContentLoadTest : public ::testing::Test {
protected:
    // Only the manager (and the inspection component): these tests look at its creation step.
    void SetUp() override {
        gamesupport::WriteStandInResources(assets_);
        assets_.Scene("Main", R"({"name": "Main", "objects": [
          {"name": "UIGameManager", "components": [{"type": "UIGameManager"}, {"type": "Test"}]}]})");
    }
    GameHarness& Load(const std::string& language = "En") {
        game_.reset();  // one runtime at a time
        game_ = std::make_unique<GameHarness>(assets_.Dir());
        game_->Store().SetString("language", language);
        game_->Load();
        return *game_;
    }
    // The first question's name of every loaded case, "" for an empty case.
    std::vector<std::string> CaseNames() const {
        std::vector<std::string> out;
        for (const JsonData& c : GameDataManager::Instance().jsonDataList)
            out.push_back(c.stage.empty() || c.stage[0].section.empty() ? "" : c.stage[0].section[0].sectionName);
        return out;
    }
    std::vector<std::string> ErrorsAbout(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : game_->Errors())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    TempAssets assets_;
    std::unique_ptr<GameHarness> game_;
};

TEST_F(ContentLoadTest, LoadsTheConfiguredNumberOfCasesInTheManagersLanguage) {
    gamesupport::WriteContent(assets_, {2, 3, 1});
    // stageNum 2 of three rows: the third row is not read.
    assets_.Resource("Json/StageNum/StageConfig.json",
                     R"({"stageNum": 2, "stage": [
                          {"stageId": 1, "CnStagePath": "Json/Cn/Case1", "EnStagePath": "Json/En/Case1", "sectionNum": 2},
                          {"stageId": 2, "CnStagePath": "Json/Cn/Case2", "EnStagePath": "Json/En/Case2", "sectionNum": 3},
                          {"stageId": 3, "CnStagePath": "Json/Cn/Case3", "EnStagePath": "Json/En/Case3", "sectionNum": 1}]})");
    const struct {
        const char* language;
        std::vector<std::string> names;
    } cases[] = {
        {"En", {"Q 1.1.1", "Q 2.1.1"}},
        {"Cn", {"CN Q 1.1.1", "CN Q 2.1.1"}},
        {"Fr", {"Q 1.1.1", "Q 2.1.1"}},  // anything but "Cn" reads the English paths
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        auto& game = Load(c.language);
        EXPECT_EQ(CaseNames(), c.names);
        EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
        auto& m = game.Manager();
        EXPECT_EQ(m.jsonDataList, &GameDataManager::Instance().jsonDataList);
        EXPECT_EQ(m.stageconfig.stageNum, 2);
        EXPECT_EQ(m.GetSectionNum(2), 3);
        EXPECT_EQ(m.GetJsonInfo(2).stage.size(), 3u);
        // The inspection component holds the loader's own list and the configuration.
        auto* test = game.Get<casebook::Test>("UIGameManager");
        game.Frames(1);
        EXPECT_EQ(test->jsonData.jsonDataGrounp, &GameDataManager::Instance().jsonDataList);
        ASSERT_EQ(test->stageConfig.stageConfig.size(), 1u);
        EXPECT_EQ(test->stageConfig.stageConfig[0].stageNum, 2);
        test->Init();
        EXPECT_EQ(test->stageConfig.stageConfig.size(), 2u);
    }
}

TEST_F(ContentLoadTest, ASecondLoadDoublesTheListUnlessItIsEmptiedFirst) {
    gamesupport::WriteContent(assets_, {1, 1});
    auto& game = Load();
    auto& m = game.Manager();
    m.Init();
    EXPECT_EQ(CaseNames(), (std::vector<std::string>{"Q 1.1.1", "Q 2.1.1", "Q 1.1.1", "Q 2.1.1"}));
    GameDataManager::Instance().jsonDataList.clear();
    m.Init();
    EXPECT_EQ(CaseNames(), (std::vector<std::string>{"Q 1.1.1", "Q 2.1.1"}));
}

// Emptying the list for a scene reload must not pull the records from under the old scene's
// manager, which still points into them until the scene is unloaded.
TEST_F(ContentLoadTest, EmptyingForAReloadKeepsTheOldRecordsAliveUntilTheNextEmptying) {
    gamesupport::WriteContent(assets_, {1});
    auto& game = Load();
    const casebook::SectionData* current = &game.Manager().GetSection(1, 1, 1);
    ASSERT_EQ(current->sectionName, "Q 1.1.1");
    auto& loader = GameDataManager::Instance();
    loader.EmptyCaseList();
    EXPECT_TRUE(loader.jsonDataList.empty());
    game.Manager().Init();
    EXPECT_EQ(CaseNames(), (std::vector<std::string>{"Q 1.1.1"}));
    EXPECT_EQ(current->sectionName, "Q 1.1.1");  // still the old record, untouched by the load
}

// The language switch and the host's skip can both empty the list in the frame before the
// reload: the second emptying finds nothing new and must not drop what the first kept.
TEST_F(ContentLoadTest, ASecondEmptyingBeforeTheReloadKeepsTheOldRecords) {
    gamesupport::WriteContent(assets_, {1});
    auto& game = Load();
    const casebook::JsonData* current = &game.Manager().GetJsonInfo(1);
    auto& loader = GameDataManager::Instance();
    loader.EmptyCaseList();
    loader.EmptyCaseList();
    game.Manager().Init();
    // Were the old records dropped, the new ones would take their place in the same storage.
    ASSERT_NE(&game.Manager().GetJsonInfo(1), current);
    EXPECT_EQ(current->stage.at(0).section.at(0).sectionName, "Q 1.1.1");
}

// A case that cannot be used is logged once, naming its file, and keeps its position, so
// that the later cases keep their ids (and the saved progress its meaning).
TEST_F(ContentLoadTest, ACaseThatCannotBeUsedIsLoggedAndKeepsItsPlace) {
    const struct {
        const char* what;
        std::function<void(const TempAssets&)> spoil;
        const char* message;
    } cases[] = {
        {"empty file", [](const TempAssets& a) { a.Resource("Json/En/Case2.json", ""); },
         "Json/En/Case2: the case file is empty (case 2 of Json/StageNum/StageConfig)"},
        {"missing file", [](const TempAssets& a) { std::filesystem::remove(a.Dir() / "Resources/Json/En/Case2.json"); },
         "Json/En/Case2: no such case file (case 2 of Json/StageNum/StageConfig)"},
        {"not JSON", [](const TempAssets& a) { a.Resource("Json/En/Case2.json", "{\"stage\": [}"); },
         "Json/En/Case2: line 1, column 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gamesupport::WriteContent(assets_, {1, 1, 1});
        c.spoil(assets_);
        Load();
        EXPECT_EQ(CaseNames(), (std::vector<std::string>{"Q 1.1.1", "", "Q 3.1.1"}));
        const auto errors = ErrorsAbout("Json/En/Case2");
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(game_->Errors());
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
        EXPECT_EQ(game_->Manager().GetJsonInfo(3).stage[0].stageName, "Stage 3.1");
    }
}

TEST_F(ContentLoadTest, AValueOfTheWrongKindIsLoggedWithItsPlaceAndTheRestOfTheCaseStays) {
    gamesupport::WriteContent(assets_, {1});
    assets_.Resource("Json/En/Case1.json", R"({"stage": [{"stageId": "one", "stageName": "Kept", "section": [
      {"sectionId": 1, "sectionName": "A"}, {"sectionId": 2}, {"sectionId": 3}, {"sectionId": 4}]}]})");
    auto& game = Load();
    EXPECT_EQ(ErrorsAbout("Json/En/Case1"), (std::vector<std::string>{"Json/En/Case1: /stage/0/stageId: expected an integer, got \"one\""}));
    EXPECT_EQ(game.Manager().GetJsonInfo(1).stage[0].stageName, "Kept");
    EXPECT_EQ(game.Manager().GetJsonInfo(1).stage[0].section[0].sectionName, "A");
}

TEST_F(ContentLoadTest, ConfigurationErrorsAreLoggedOnceAndNeverStopTheGame) {
    const struct {
        const char* what;
        const char* config;  // nullptr: no configuration resource
        std::size_t loaded;
        const char* message;
    } cases[] = {
        {"no configuration", nullptr, 0, "Json/StageNum/StageConfig: 文件不存在"},
        {"empty configuration", "", 0, "Json/StageNum/StageConfig: 文件不存在"},
        {"stageNum beyond the rows",
         R"({"stageNum": 3, "stage": [{"stageId": 1, "EnStagePath": "Json/En/Case1", "sectionNum": 1}]})", 1,
         "Json/StageNum/StageConfig: stageNum is 3 but there are only 1 rows in stage; the cases without a row are not loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gamesupport::WriteContent(assets_, {1});
        if (c.config) assets_.Resource("Json/StageNum/StageConfig.json", c.config);
        else std::filesystem::remove(assets_.Dir() / "Resources/Json/StageNum/StageConfig.json");
        auto& game = Load();
        EXPECT_EQ(GameDataManager::Instance().jsonDataList.size(), c.loaded);
        EXPECT_EQ(ErrorsAbout("StageConfig"), std::vector<std::string>{c.message});
        game.Frames(2);  // the start step faults on the missing content; frames go on
        EXPECT_EQ(game.Rt().GetClock().Frame(), 2);
    }
}

TEST_F(ContentLoadTest, AStageWithoutFourQuestionsIsLoggedNamingFileAndStage) {
    gamesupport::WriteContent(assets_, {2});
    assets_.Resource("Json/En/Case1.json", R"({"stage": [
      {"stageId": 1, "section": [{"sectionId": 1}, {"sectionId": 2}, {"sectionId": 3}, {"sectionId": 4}]},
      {"stageId": 2, "section": [{"sectionId": 1}, {"sectionId": 2}, {"sectionId": 3}]}]})");
    Load();
    EXPECT_EQ(ErrorsAbout("Json/En/Case1"),
              std::vector<std::string>{"Json/En/Case1: stage 2 has 3 questions; every stage needs four"});
    EXPECT_EQ(game_->Manager().GetJsonInfo(1).stage[1].section.size(), 3u);
}

}  // namespace
