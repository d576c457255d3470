// The core through the automation interface: the program run on a data folder, its dump.
#include <gtest/gtest.h>

#include <fstream>

#include "game_support/GameTestSupport.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using gamesupport::TempAssets;

// Every Run() in a test uses the same data folder, so what one run stores is what the next one
// starts from. The dump is the only result a test reads back from a run.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        gamesupport::WriteStandInGame(assets_, {3, 2});
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before a run reads it.
        std::ofstream(work_.Dir() / "dump.script") << "frames 2\ndump " << (work_.Dir() / "dump.json").string() << "\n";
    }
    json Run(const fs::path& assets, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--assets", assets.string(), "--data-dir", Data().string(),
                                         "--script", (work_.Dir() / "dump.script").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string errors;
        // Not an ASSERT: that would return without a value, which a function returning json does
        // not allow.
        EXPECT_EQ(gamesupport::RunProgram(args, &errors), 0) << errors;
        std::ifstream in(work_.Dir() / "dump.json");
        return json::parse(in);
    }
    fs::path Data() const { return work_.Dir() / "data"; }
    // The parameter hides the type of the same name inside the body; the return type before it
    // still means the type.
    static json Ids(int json, int stage, int section) { return {{"json", json}, {"stage", stage}, {"section", section}}; }
    TempAssets assets_, work_;
};

TEST_F(ProgramTest, AFreshDataFolderStartsSeededOnTheFirstQuestion) {
    for (const auto& [tag, language] : {std::pair{"zh", "Cn"}, std::pair{"zh-Hans", "Cn"}, std::pair{"zh-Hant", "En"},
                                        std::pair{"en", "En"}}) {
        SCOPED_TRACE(tag);
        // Without this, each tag after the first would start on the store that the previous run
        // left behind.
        fs::remove_all(Data());
        const json d = Run(assets_.Dir(), {"--system-language", tag});
        // Compared as a whole, so it also proves that neither a cursor nor a language was written:
        // the 1, 1, 1 below comes from defaults.
        EXPECT_EQ(d["store"], json({{"pd", 1}, {"tili", 50}, {"naozi", 50}}));
        EXPECT_EQ(d["cursor"], Ids(1, 1, 1));
        EXPECT_EQ(d["max"], Ids(1, 1, 1));
        EXPECT_EQ(d["language"], language);
        EXPECT_EQ(d["tili"], 50);
        EXPECT_EQ(d["naozi"], 50);
        EXPECT_EQ(d["playNum"], 1);
        EXPECT_EQ(d["shown"], json::array({"StartImage"}));
        EXPECT_EQ(d["log"], json::array());
    }
}

TEST_F(ProgramTest, ARestartRestoresTheStoredCursorAndResetProgressErasesEverything) {
    // This run only creates the data folder and its store; its dump is not looked at.
    Run(assets_.Dir());
    {
        // The inner block closes the store before the next run opens the same file.
        auto store = engine::SqliteStore::Open(Data() / "store.db");
        store->SetInt("KIVRAN73JsonId", 2);
        store->SetInt("KIVRAN73StageId", 2);
        store->SetInt("KIVRAN73SectionId", 3);
        store->SetInt("KIVRAN73maxJsonId", 2);
        store->SetInt("KIVRAN73maxStageId", 2);
        store->SetInt("KIVRAN73maxSectionId", 3);
        // Different from the seeded 50, so a run that seeded again instead of restoring would be
        // noticed.
        store->SetInt("tili", 35);
        store->SetInt("Over", 1);
        store->SetString("language", "Cn");
    }
    json d = Run(assets_.Dir());
    EXPECT_EQ(d["cursor"], Ids(2, 2, 3));
    EXPECT_EQ(d["max"], Ids(2, 2, 3));
    EXPECT_EQ(d["tili"], 35);
    EXPECT_EQ(d["language"], "Cn");

    d = Run(assets_.Dir(), {"--reset-progress"});
    // The whole store again: the cursor keys, "Over" and "language" must all be gone, with just
    // the three seeded counters back.
    EXPECT_EQ(d["store"], json({{"pd", 1}, {"tili", 50}, {"naozi", 50}}));
    EXPECT_EQ(d["cursor"], Ids(1, 1, 1));
    EXPECT_EQ(d["language"], "En");
}

// Until every screen of the main scene exists, its manager's start step ends at the first
// screen it refreshes; the run goes on and the counters are seeded all the same.
TEST_F(ProgramTest, TheRealSceneStartsAndSeedsTheStore) {
    const json d = Run(gamesupport::RealAssets(), {"--system-language", "zh"});
    EXPECT_EQ(d["store"]["pd"], 1);
    EXPECT_EQ(d["store"]["tili"], 50);
    EXPECT_EQ(d["store"]["naozi"], 50);
    EXPECT_EQ(d["language"], "Cn");
    EXPECT_EQ(d["max"], Ids(1, 1, 1));
}

}  // namespace
