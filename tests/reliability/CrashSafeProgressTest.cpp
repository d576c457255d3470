// The game killed at any moment, again and again on the same data folder, as a phone kills
// an app: every time, the store opens, passes SQLite's integrity check and holds the six
// progress keys of one Save, never a mix of two, and no Save that had finished is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/PersonData.h"
#include "game_support/GameTestSupport.h"
#include "store/StoreTestSupport.h"

namespace {

using casebook::PersonData;
using gamesupport::GameHarness;
using gamesupport::TempAssets;
namespace fs = std::filesystem;

using Progress = std::array<int, 6>;
const char* const kKeys[] = {PersonData::CurrentJsonId, PersonData::CurrentStageId, PersonData::CurrentSectionId,
                             PersonData::maxJsonId,     PersonData::maxStageId,     PersonData::maxSectionId};

std::string Text(const Progress& p) {
    std::string s;
    for (int v : p) s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
}

// What the next start of the game finds: the integrity check's verdict, the six keys (when
// all are there) and the stamina.
struct Found {
    std::string integrity;
    int progressKeys = 0;
    Progress progress{};
    std::optional<int> tili;
};

Found Inspect(const fs::path& file) {
    Found found;
    found.integrity = "cannot open";
    sqlite3* db = nullptr;
    // A writing connection, as the game's own: it recovers what the killed run left in the log.
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return found;
    }
    auto query = [&](const std::string& sql, auto&& row) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return false;
        while (sqlite3_step(s) == SQLITE_ROW) row(s);
        sqlite3_finalize(s);
        return true;
    };
    found.integrity.clear();
    query("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        found.integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    for (int i = 0; i < 6; ++i) {
        query(std::string("SELECT value FROM kv WHERE key = '") + kKeys[i] + "'", [&](sqlite3_stmt* s) {
            found.progress[static_cast<std::size_t>(i)] = sqlite3_column_int(s, 0);
            ++found.progressKeys;
        });
    }
    query("SELECT value FROM kv WHERE key = 'tili'", [&](sqlite3_stmt* s) { found.tili = sqlite3_column_int(s, 0); });
    sqlite3_close_v2(db);
    return found;
}

// The child: the game on the data folder, playing as fast as it can. Before each write it
// says what it is about to write, so the test knows which values may be on disk.
[[noreturn]] void Play(const fs::path& assets, const fs::path& store, int out) {
    auto say = [&](const std::string& line) { storetest::WriteAll(out, line + "\n"); };
    {
        GameHarness game(assets);
        game.UseStoreFile(store);
        game.Start();
        say("ready");
        auto& m = game.Manager();
        auto& s = game.Rt().GetStore();
        const int cases = static_cast<int>(m.jsonDataList->size());
        for (int i = 0;; ++i) {
            // A miss costs stamina; a reward refills it: each is one write of its own.
            m.tili = m.tili >= 5 ? m.tili - 5 : m.tili + 50;
            say("tili " + std::to_string(m.tili));
            s.SetInt(PersonData::tili, m.tili);
            // The next question, as a solved one moves the cursor; after the last question of
            // the game, back to the first from the lists.
            const bool last = m.CurrentJsonId() == cases && m.CurrentStageId() == m.GetSectionNum(cases) &&
                              m.CurrentSectionId() == 4;
            if (last) {
                m.SetCurrentJsonId(1, casebook::CursorMove::Browse);
                m.SetCurrentStageId(1, casebook::CursorMove::Browse);
                m.SetCurrentSectionId(1, casebook::CursorMove::Browse);
            } else {
                m.SetCurrentSectionId(m.CurrentSectionId() + 1);
            }
            say("save " + Text({m.currentJsonId, m.currentStageId, m.currentSectionId, m.maxJsonId, m.maxStageId,
                                m.maxSectionId}));
            m.Save();
            if (i % 4 == 0) game.Frames(1);
        }
    }
}

struct Heard {
    std::vector<Progress> saves;
    std::vector<int> tilis;
};

Heard Parse(const std::string& output) {
    Heard heard;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "save") {
            Progress p{};
            for (int& v : p) words >> v;
            if (words) heard.saves.push_back(p);  // a line cut off by the kill says nothing
        } else if (kind == "tili") {
            int v = 0;
            if (words >> v && line.size() > 5) heard.tilis.push_back(v);
        }
    }
    return heard;
}

// What may be on disk: the last announced value if its write finished, else the one before
// it (whose write had finished, since the child announces only after a write returns), else
// what the previous run left.
template <class T>
bool OneOfTheLast(const T& found, const std::vector<T>& announced, const std::optional<T>& before) {
    if (!announced.empty() && found == announced.back()) return true;
    if (announced.size() >= 2) return found == announced[announced.size() - 2];
    return before && found == *before;
}

TEST(CrashSafeProgress, KillsAtRandomMomentsLeaveASoundStoreWithTheSixKeysOfOneSave) {
    TempAssets assets;
    gamesupport::WriteStandInGame(assets, {3, 2, 2});
    storetest::TempDir data;
    const fs::path store = data.Path() / "store.db";

    constexpr int kRounds = 200;
    std::mt19937 random(20240611);
    std::optional<Progress> progress;
    std::optional<int> tili;
    int killedWhilePlaying = 0, longestRun = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Some kills land while the game starts (the store opening, a killed run's log being
        // recovered), most while it plays and saves. Those wait for a number of announced
        // Saves rather than for a time, so that a slow or busy machine tests saves as well.
        const bool whileStarting = round % 4 == 0;
        const int savesFirst = whileStarting ? 0 : std::uniform_int_distribution<int>(0, 30)(random);
        const int delayUs = std::uniform_int_distribution<int>(0, whileStarting ? 3000 : 5000)(random);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Play(assets.Dir(), store, fds[1]);
        }
        close(fds[1]);
        std::string output;
        char buffer[4096];
        if (!whileStarting) {
            auto heardEnough = [&] {
                if (output.find("ready\n") == std::string::npos) return false;
                int saves = 0;
                for (std::size_t at = 0; (at = output.find("\nsave ", at)) != std::string::npos; ++at) ++saves;
                return saves >= savesFirst && output.back() == '\n';
            };
            for (ssize_t n; !heardEnough() && (n = read(fds[0], buffer, 1)) > 0;)
                output.append(buffer, static_cast<std::size_t>(n));
        }
        usleep(static_cast<useconds_t>(delayUs));
        kill(pid, SIGKILL);
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended before the kill: " << output;

        const Heard heard = Parse(output);
        killedWhilePlaying += !heard.saves.empty();
        longestRun = std::max(longestRun, static_cast<int>(heard.saves.size()));
        if (!fs::exists(store)) {
            ASSERT_TRUE(heard.saves.empty() && heard.tilis.empty() && !progress);
            continue;
        }
        const Found found = Inspect(store);
        ASSERT_EQ(found.integrity, "ok");
        if (found.progressKeys == 0) {
            ASSERT_FALSE(progress) << "saved progress vanished";
            ASSERT_LE(heard.saves.size(), 1u) << "a finished Save is missing";
        } else {
            ASSERT_EQ(found.progressKeys, 6) << "part of a Save landed";
            ASSERT_TRUE(OneOfTheLast(found.progress, heard.saves, progress))
                << "on disk: " << Text(found.progress) << "; last announced: "
                << (heard.saves.empty() ? "none" : Text(heard.saves.back()));
            progress = found.progress;
        }
        if (found.tili) {
            // The first run seeds 50 before it plays.
            ASSERT_TRUE(OneOfTheLast(*found.tili, heard.tilis, std::optional<int>(tili.value_or(50)))) << *found.tili;
            tili = found.tili;
        }
    }
    // The kills must have hit the game at work, not only while it started.
    EXPECT_GT(killedWhilePlaying, kRounds / 2);
    EXPECT_GT(longestRun, 3);
    RecordProperty("killedWhilePlaying", killedWhilePlaying);
}

}  // namespace
