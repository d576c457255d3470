// The program's store when the file is out of reach: a full or read-only data folder, a lock
// held by someone else, a file that is not a store and cannot be moved aside, a file that
// cannot be read. The game reads what it can, logs one line, plays on, writes again when the
// fault is gone, and the file never holds part of a Save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/store/ResilientStore.h"
#include "platform/store/SqliteStore.h"
#include "store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::ResilientStore;
using engine::SqliteStore;
using engine::StoreEntry;
using ::testing::HasSubstr;

const char* const kProgressKeys[] = {"KIVRAN73JsonId",    "KIVRAN73StageId",    "KIVRAN73SectionId",
                                     "KIVRAN73maxJsonId", "KIVRAN73maxStageId", "KIVRAN73maxSectionId"};

// The six keys of one Save, written as the game writes them.
void SaveProgress(engine::KeyValueStore& s, int base) {
    s.Batch([&] {
        for (int i = 0; i < 6; ++i) s.SetInt(kProgressKeys[i], base + i);
    });
}

// What the file holds after SaveProgress(base), in key order, with the stamina if given.
std::vector<StoreEntry> Progress(int base, std::optional<int> tili = std::nullopt) {
    std::vector<StoreEntry> entries;
    for (int i = 0; i < 6; ++i) entries.push_back({kProgressKeys[i], base + i});
    if (tili) entries.push_back({"tili", *tili});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return entries;
}

std::vector<std::string> Lines(LogLevel level) {
    std::vector<std::string> lines;
    for (const auto& line : Log::Lines())
        if (line.level == level) lines.push_back(line.text);
    return lines;
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close_v2(db);
    return result;
}

void Chmod(const fs::path& p, fs::perms perms) { fs::permissions(p, perms, fs::perm_options::replace); }

class Locker {
public:
    void Take(const fs::path& file, const char* sql) {
        sqlite3_open(file.string().c_str(), &db_);
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    void Release() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    ~Locker() {
        if (db_) Release();
    }

private:
    sqlite3* db_ = nullptr;
};

struct Fault {
    const char* name;
    bool garbage = false;                                   // the file is not a database
    // By the test before the file is written; false where the fault cannot be made here.
    std::function<bool(const fs::path& dir)> prepare = [](const fs::path&) { return true; };
    using Step = std::function<void(const fs::path& dir, Locker&)>;
    Step make = [](const fs::path&, Locker&) {};  // by the test, once the child waits
    std::function<bool()> enter = storetest::ActAsPlainUser;  // by the child before it opens the store
    std::function<void()> afterOpen = [] {};
    Step lift = [](const fs::path&, Locker&) {};
    std::function<void()> liftInChild = [] {};
    int tiliRead = 50;       // 0: the child could not read the saved progress
    bool savedAfter = true;  // false: the file's progress is left alone for good
    const char* reason;      // what the one error line says
};

Fault::Step HoldLock(const char* sql) {
    return [sql](const fs::path& dir, Locker& locker) { locker.Take(dir / "store.db", sql); };
}
void ReleaseLock(const fs::path&, Locker& locker) { locker.Release(); }

void PrintTo(const Fault& f, std::ostream* out) { *out << f.name; }

// A small tmpfs of its own over the folder, seen only by this test's process and its children:
// a disk that really fills up. False where mounts are not allowed (no privilege).
bool MountSmallDisk(const fs::path& dir) {
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("casebook-test", dir.c_str(), "tmpfs", 0, "size=512k,mode=0777") == 0;
}

// Writes a file until the disk takes no more.
void FillDisk(const fs::path& dir, Locker&) {
    std::FILE* f = std::fopen((dir / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(512, 'x');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
}
void EmptyDisk(const fs::path& dir, Locker&) { fs::remove(dir / "filler"); }

const fs::perms kOpen = fs::perms::all;
const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

const Fault kFaults[] = {
    {.name = "FullFolder",
     .enter = [] { return storetest::LimitFileSize(1); },
     .liftInChild = [] { storetest::LimitFileSize(RLIM_INFINITY); },
     .reason = "disk I/O error (File too large)"},
    {.name = "FolderFillsUpDuringPlay",
     .enter = [] { return true; },
     .afterOpen = [] { storetest::LimitFileSize(1); },
     .liftInChild = [] { storetest::LimitFileSize(RLIM_INFINITY); },
     .reason = "cannot save the batch (key \"tili\")"},
    {.name = "DiskFull",
     .prepare = MountSmallDisk,
     .make = FillDisk,
     .lift = EmptyDisk,
     .reason = "No space left on device"},
    {.name = "ReadOnlyFolder",
     .make = [](const fs::path& dir, Locker&) { Chmod(dir, kReadOnly); },
     .lift =
         [](const fs::path& dir, Locker&) {
             Chmod(dir, kOpen);
             Chmod(dir / "store.db", kOpen);
         },
     .reason = "readonly"},
    {.name = "WriteLockHeldElsewhere",
     .make = HoldLock("BEGIN IMMEDIATE"),
     .lift = ReleaseLock,
     .reason = "locked"},
    {.name = "ExclusiveLockHeldElsewhere",
     .make = HoldLock("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"),
     .lift = ReleaseLock,
     .reason = "locked"},
    {.name = "NotADatabaseInAReadOnlyFolder",
     .garbage = true,
     .make = [](const fs::path& dir, Locker&) { Chmod(dir, kReadOnly); },
     .lift = [](const fs::path& dir, Locker&) { Chmod(dir, kOpen); },
     .tiliRead = 0,
     .reason = "cannot be moved aside"},
    {.name = "UnreadableFile",
     .make =
         [](const fs::path& dir, Locker&) {
             Chmod(dir, kOpen);
             Chmod(dir / "store.db", fs::perms::none);
         },
     .lift = [](const fs::path& dir, Locker&) { Chmod(dir / "store.db", kOpen); },
     .tiliRead = 0,
     .savedAfter = false,
     .reason = "cannot open"},
};

class StorageFault : public ::testing::TestWithParam<Fault> {
protected:
    StorageFault() {
        Log::SetConsole(false);
        Log::Clear();
    }
    ~StorageFault() override {
        std::error_code ec;
        fs::permissions(dir_.Path(), kOpen, fs::perm_options::replace, ec);
        fs::permissions(file_, kOpen, fs::perm_options::replace, ec);
        umount2(dir_.Path().c_str(), MNT_DETACH);  // a disk of the test's own, if it made one
    }

    storetest::TempDir dir_;
    fs::path file_ = dir_.Path() / "store.db";
};

TEST_P(StorageFault, TheGamePlaysOnWithWhatItReadAndSavesWhenTheFaultIsGone) {
    const Fault& fault = GetParam();
    const std::string garbage = storetest::Garbage(4096);
    if (!fault.prepare(dir_.Path())) GTEST_SKIP() << "cannot make this fault here";
    if (fault.garbage) {
        storetest::WriteBytes(file_, garbage);
    } else {
        auto s = SqliteStore::Open(file_);
        SaveProgress(*s, 10);
        s->SetInt("tili", 50);
    }
    // The child must see the folder as a plain user would.
    Chmod(dir_.Path(), kOpen);
    Chmod(file_, kOpen);

    storetest::TalkingChild child([&](storetest::TalkingChild::Line& line) {
        if (line.Hear() != "start") return 3;
        if (!fault.enter()) {
            line.Say("skip");
            return 0;
        }
        Log::Clear();
        auto s = ResilientStore::Open(file_, {.busyTimeoutMs = 100, .retryBusyTimeoutMs = 10, .retrySeconds = 5});
        fault.afterOpen();
        line.Say("read " + std::to_string(s->GetInt("tili")));
        // A stamina charge and a Save while the file is out of reach: the game reads its own writes.
        s->SetInt("tili", 45);
        SaveProgress(*s, 20);
        s->Maintain(1);
        line.Say("playing " + std::to_string(s->GetInt("KIVRAN73JsonId")) + " " + std::to_string(s->Saved()));
        for (const auto& e : Lines(LogLevel::Error)) line.Say("error " + e);
        line.Say("waiting");
        if (line.Hear() != "lifted") return 4;
        fault.liftInChild();
        Log::Clear();
        s->Maintain(2);  // too soon after the last attempt
        const bool early = s->Saved();
        s->Maintain(7);
        line.Say("after " + std::to_string(early) + " " + std::to_string(s->Saved()));
        for (const auto& e : Lines(LogLevel::Error)) line.Say("error " + e);
        for (const auto& e : Lines(LogLevel::Info)) line.Say("info " + e);
        line.Say("done");
        return 0;
    });
    Locker locker;
    fault.make(dir_.Path(), locker);
    child.Say("start");

    std::vector<std::string> errors;
    std::string heard = child.Hear();
    if (heard == "skip") GTEST_SKIP() << "cannot give up root here, so folder rights do not hold";
    EXPECT_EQ(heard, "read " + std::to_string(fault.tiliRead));
    EXPECT_EQ(child.Hear(), "playing 20 0") << "the game reads its own writes; none reached the file";
    while ((heard = child.Hear()).starts_with("error ")) errors.push_back(heard.substr(6));
    EXPECT_EQ(heard, "waiting");
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr(file_.string()));
    EXPECT_THAT(errors[0], HasSubstr(fault.reason));
    EXPECT_THAT(errors[0], HasSubstr("the game goes on"));

    fault.lift(dir_.Path(), locker);
    // Nothing of what the child played landed while the fault lasted.
    if (fault.garbage) {
        EXPECT_TRUE(storetest::ReadBytes(file_) == garbage);
    } else {
        EXPECT_EQ(IntegrityCheck(file_), "ok");
        EXPECT_EQ(SqliteStore::ReadOnlyEntries(file_), Progress(10, 50));
    }
    child.Say("lifted");

    std::vector<std::string> later, infos;
    EXPECT_EQ(child.Hear(), std::string("after 0 ") + (fault.savedAfter ? "1" : "0"));
    while ((heard = child.Hear()).starts_with("error ") || heard.starts_with("info ")) {
        (heard.starts_with("error ") ? later : infos).push_back(heard.substr(heard.find(' ') + 1));
    }
    EXPECT_EQ(heard, "done");
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(IntegrityCheck(file_), "ok");
    const auto onDisk = SqliteStore::ReadOnlyEntries(file_);
    if (fault.savedAfter) {
        EXPECT_EQ(onDisk, Progress(20, 45));
        ASSERT_EQ(infos.size(), 1u) << ::testing::PrintToString(infos);
        EXPECT_THAT(infos[0], HasSubstr("saved again"));
    } else {
        EXPECT_EQ(onDisk, Progress(10, 50)) << "a run that never read the file wrote over its progress";
        ASSERT_EQ(later.size(), 1u);
        EXPECT_THAT(later[0], HasSubstr("could not read"));
    }
    if (fault.garbage) {
        // The store moved the foreign file aside once it could, and said so.
        const auto kept = storetest::FilesStartingWith(dir_.Path(), "store.db.damaged-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(storetest::ReadBytes(dir_.Path() / kept[0]) == garbage);
        ASSERT_EQ(later.size(), 1u);
        EXPECT_THAT(later[0], HasSubstr("damaged"));
    } else if (fault.savedAfter) {
        EXPECT_TRUE(later.empty()) << ::testing::PrintToString(later);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, StorageFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResilientStore, AWriteThatFailsMidwayLeavesTheLastWholeSaveAndRetriesOnlyAfterAPause) {
    Log::SetConsole(false);
    storetest::TempDir dir;
    const fs::path file = dir.Path() / "store.db";
    {
        auto s = ResilientStore::Open(file);
        SaveProgress(*s, 10);
        EXPECT_TRUE(s->Saved());
    }
    // A lock taken after the store opened: each write would wait for it, so only the first
    // one does; the later ones wait in memory until Maintain's next attempt.
    auto s = ResilientStore::Open(file, {.busyTimeoutMs = 100, .retryBusyTimeoutMs = 10, .retrySeconds = 5});
    Locker locker;
    locker.Take(file, "BEGIN IMMEDIATE");
    Log::Clear();
    s->Maintain(100);
    SaveProgress(*s, 20);
    SaveProgress(*s, 30);
    s->SetInt("tili", 45);
    EXPECT_FALSE(s->Saved());
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
    s->Maintain(104);
    EXPECT_FALSE(s->Saved());
    locker.Release();
    s->Maintain(104.5);
    EXPECT_FALSE(s->Saved()) << "tried again before the pause was over";
    EXPECT_EQ(SqliteStore::ReadOnlyEntries(file), Progress(10));
    s->Maintain(105);
    EXPECT_TRUE(s->Saved());
    EXPECT_EQ(SqliteStore::ReadOnlyEntries(file), Progress(30, 45));
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
}

}  // namespace
