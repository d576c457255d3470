// The program on a data folder it cannot write plays on with the progress it read and says so
// once; a store that another program holds locked takes the game's Save once the lock is
// gone, through the frame loop alone; the analytics file on a full disk keeps whole lines
// and writes the waiting ones later.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <fstream>
#include <map>

#include "game_support/GameTestSupport.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/store/SqliteStore.h"
#include "store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;

// The store is seeded and its folder closed to writing, then the whole program runs in a child
// without root rights. Its dump shows what the game held in memory, and the store's bytes show
// whether the file was touched.
TEST(StorageFaults, TheProgramPlaysOnInAReadOnlyDataFolderWithTheProgressItRead) {
    gamesupport::TempAssets assets;
    gamesupport::WriteStandInGame(assets, {3, 2});
    storetest::TempDir data, work;
    const fs::path store = data.Path() / "store.db";
    {
        // The inner scope ends the use of this store before its bytes are taken as the baseline
        // for the last check.
        auto s = engine::SqliteStore::Open(store);
        s->Batch([&] {
            s->SetInt("pd", 1);
            s->SetInt("tili", 35);
            s->SetInt("naozi", 60);
            s->SetInt("KIVRAN73JsonId", 1);
            s->SetInt("KIVRAN73StageId", 2);
            s->SetInt("KIVRAN73SectionId", 3);
            s->SetInt("KIVRAN73maxJsonId", 1);
            s->SetInt("KIVRAN73maxStageId", 2);
            s->SetInt("KIVRAN73maxSectionId", 3);
        });
    }
    const std::string before = storetest::ReadBytes(store);
    // Setting all rights first gives a known start: 0777 less the three write bits leaves 0555, so
    // the child can enter and read the folder but create nothing in it.
    fs::permissions(data.Path(), fs::perms::all, fs::perm_options::replace);
    fs::permissions(data.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The child writes its dump here after giving up root, so the folder must be open to other
    // users; the assets need only reading and entering.
    fs::permissions(work.Path(), fs::perms::all);
    fs::permissions(assets.Dir(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    const fs::path script = work.Path() / "play.script", dumpFile = work.Path() / "dump.json";
    // The temporary stream closes at the end of the statement, so the script is on disk before the
    // child starts.
    std::ofstream(script) << "frames 30\n";

    // Root is given up in a child so that this process keeps its own rights and can open the
    // folder again afterwards.
    const auto child = storetest::RunInChild([&](int out) {
        if (!storetest::ActAsPlainUser()) {
            storetest::WriteAll(out, "skip");
            return 0;
        }
        std::string errors;
        const int status = gamesupport::RunProgram({"--headless", "--assets", assets.Dir().string(), "--data-dir",
                                                    data.Path().string(), "--script", script.string(), "--dump",
                                                    dumpFile.string()},
                                                   &errors);
        storetest::WriteAll(out, errors);
        return status;
    });
    // This comes before the skip and the assertions, as either may leave the test early and a
    // folder without write rights cannot be emptied by a plain user.
    fs::permissions(data.Path(), fs::perms::all);
    if (child.output == "skip") GTEST_SKIP() << "cannot give up root here, so folder rights do not hold";
    ASSERT_EQ(child.exitCode, 0) << child.output;
    std::ifstream in(dumpFile);
    const json dump = json::parse(in);
    EXPECT_EQ(dump["tili"], 35);
    EXPECT_EQ(dump["naozi"], 60);
    EXPECT_EQ(dump["cursor"], json({{"json", 1}, {"stage", 2}, {"section", 3}}));
    // One entry after 30 frames means the failure was reported once, not on each attempt or frame.
    ASSERT_EQ(dump["log"].size(), 1u) << dump["log"];
    EXPECT_EQ(dump["log"][0][0], "error");
    EXPECT_THAT(dump["log"][0][1].get<std::string>(), HasSubstr(store.string()));
    EXPECT_THAT(dump["log"][0][1].get<std::string>(), HasSubstr("the game goes on with the progress read from it"));
    EXPECT_TRUE(storetest::ReadBytes(store) == before);
}

TEST(StorageFaults, ASaveBehindAnotherProgramsLockLandsWholeOnceTheLockIsGone) {
    gamesupport::TempAssets assets;
    gamesupport::WriteStandInGame(assets, {3, 2});
    storetest::TempDir data;
    const fs::path store = data.Path() / "store.db";
    gamesupport::GameHarness game(assets.Dir());
    game.UseStoreFile(store);
    game.Start();
    game.Frames(2);
    ASSERT_TRUE(game.Errors().empty()) << ::testing::PrintToString(game.Errors());
    const auto before = engine::SqliteStore::ReadOnlyEntries(store);
    ASSERT_TRUE(before);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for a first write and let
    // the game's Save through. Reading stays possible, which the check of the file below relies
    // on.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    game.Manager().SetCurrentSectionId(3);
    game.Manager().Save();
    game.Wait(3);
    // The game goes on with its own progress; the file keeps the last whole Save.
    EXPECT_EQ(game.Manager().CurrentSectionId(), 3);
    // The store answers with the new 3 while the file still holds the old entries, so reads do not
    // depend on the write having landed.
    EXPECT_EQ(game.Rt().GetStore().GetInt("KIVRAN73SectionId"), 3);
    EXPECT_EQ(engine::SqliteStore::ReadOnlyEntries(store), before);
    ASSERT_EQ(game.Errors().size(), 1u) << ::testing::PrintToString(game.Errors());
    EXPECT_THAT(game.Errors()[0], HasSubstr(store.string()));
    EXPECT_THAT(game.Errors()[0], HasSubstr("locked"));

    // The other connection changed nothing, so the rollback only frees the lock and whatever
    // differs afterwards came from the game.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Save is not called again, so the values below can only come from the write that was left
    // waiting.
    game.Wait(6);  // the next attempt of the frame loop
    const auto after = engine::SqliteStore::ReadOnlyEntries(store);
    ASSERT_TRUE(after);
    std::map<std::string, engine::StoreValue> saved;
    for (const auto& e : *after) saved[e.key] = e.value;
    EXPECT_EQ(saved["KIVRAN73SectionId"], engine::StoreValue(3));
    EXPECT_EQ(saved["KIVRAN73maxSectionId"], engine::StoreValue(3));
    EXPECT_EQ(game.Errors().size(), 1u) << ::testing::PrintToString(game.Errors());
}

TEST(StorageFaults, AnalyticsKeepWholeLinesOnAFullDiskAndWriteTheWaitingOnesLater) {
    storetest::TempDir data;
    const fs::path file = data.Path() / "analytics.jsonl";
    const auto child = storetest::RunInChild([&](int out) {
        engine::Log::SetConsole(false);
        // The count of log lines at the end must start from zero, whatever was logged before.
        engine::Log::Clear();
        engine::Analytics analytics(file);
        analytics.Start("app", "channel");
        // Room for part of the next line only: the write is cut off in the middle.
        storetest::LimitFileSize(fs::file_size(file) + 20);
        analytics.CustomEvent("OpenAnswer", {{"id", "1"}});
        analytics.CustomEvent("OpenAnswer", {{"id", "2"}});
        // The size is taken while the limit still holds, before a later write could hide a partial
        // line.
        storetest::WriteAll(out, std::to_string(fs::file_size(file)) + "\n");
        storetest::LimitFileSize(RLIM_INFINITY);
        // This call brings the two waiting events out ahead of its own line.
        analytics.MissionBegin("3");
        for (const auto& line : engine::Log::Lines()) storetest::WriteAll(out, line.text + "\n");
        return 0;
    });
    ASSERT_EQ(child.exitCode, 0) << child.output;
    std::istringstream report(child.output);
    std::string size, line;
    // The child sends the size first and the log after it, so the first line must be taken off
    // before the rest is counted.
    std::getline(report, size);
    std::vector<std::string> log;
    while (std::getline(report, line)) log.push_back(line);
    std::ifstream in(file);
    std::vector<json> events;
    while (std::getline(in, line)) events.push_back(json::parse(line));
    // One line from Start, two custom events and the mission; a torn line would already have made
    // the parser throw.
    ASSERT_EQ(events.size(), 4u);
    // If the first line's newline is at index 99, the file must have been 100 bytes long under the
    // limit.
    EXPECT_EQ(std::stoul(size), storetest::ReadBytes(file).find('\n') + 1) << "part of a line stayed in the file";
    EXPECT_EQ(events[1]["params"]["id"], "1");
    EXPECT_EQ(events[2]["params"]["id"], "2");
    EXPECT_EQ(events[3]["kind"], "missionBegin");
    // Two events met the full disk, yet only one message is logged.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], HasSubstr(file.string()));
}

}  // namespace
