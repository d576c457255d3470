// What only the file store has to show: values outliving the process, writes on disk when
// the call returns, batches that survive a kill as all or nothing, damaged files kept and
// replaced, and failed writes reported without losing what was there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/store/SqliteStore.h"
#include "store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::SqliteStore;
using engine::StoreEntry;
using engine::StoreError;
using storetest::ReadBytes;
using storetest::WriteBytes;
using ::testing::HasSubstr;

std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const auto& line : Log::Lines()) {
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// A second, independent connection: what it sees is what has reached the file.
class RawReader {
public:
    explicit RawReader(const fs::path& file) {
        sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    }
    ~RawReader() { sqlite3_close_v2(db_); }
    RawReader(const RawReader&) = delete;
    RawReader& operator=(const RawReader&) = delete;

    // The value as SQL would write it (45, 'En'), or nullopt when the key is missing.
    std::optional<std::string> Value(const std::string& key) {
        return Query("SELECT quote(value) FROM kv WHERE key = ?1", key);
    }
    std::optional<std::string> Query(const char* sql, const std::string& param = {}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            return "error: " + std::string(sqlite3_errmsg(db_));
        if (sqlite3_bind_parameter_count(s) > 0) {
            sqlite3_bind_text(s, 1, param.c_str(), static_cast<int>(param.size()),
                              SQLITE_TRANSIENT);
        }
        std::optional<std::string> result;
        if (sqlite3_step(s) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

class SqliteStoreTest : public ::testing::Test {
protected:
    SqliteStoreTest() {
        Log::SetConsole(false);
        Log::Clear();
    }
    std::unique_ptr<SqliteStore> Open() { return SqliteStore::Open(file_); }

    storetest::TempDir dir_;
    fs::path file_ = dir_.Path() / "store.db";
};

TEST_F(SqliteStoreTest, ValuesSurviveCloseAndReopen) {
    {
        auto s = Open();
        s->SetInt("tili", 45);
        s->SetString("language", "En");
        s->SetString("Language", "English");
        s->SetInt("gone", 1);
        s->DeleteKey("gone");
        s->Batch([&] {
            s->SetInt("KIVRAN73JsonId", 2);
            s->SetInt("KIVRAN73StageId", 3);
        });
        EXPECT_THROW(s->Batch([&] {
            s->SetInt("tili", 0);
            throw std::runtime_error("cut");
        }),
                     std::runtime_error);
    }
    auto s = Open();
    EXPECT_EQ(s->Entries(), (std::vector<StoreEntry>{{"KIVRAN73JsonId", 2},
                                                     {"KIVRAN73StageId", 3},
                                                     {"Language", std::string("English")},
                                                     {"language", std::string("En")},
                                                     {"tili", 45}}));
    EXPECT_EQ(s->GetString("tili", "fb"), "fb");
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SqliteStoreTest, EachWriteIsOnDiskWhenTheCallReturns) {
    auto s = Open();
    s->SetInt("tili", 45);
    RawReader raw(file_);
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Value("tili"), "45");

    s->SetString("tili", "it's");
    EXPECT_EQ(raw.Value("tili"), "'it''s'");
    s->DeleteKey("tili");
    EXPECT_EQ(raw.Value("tili"), std::nullopt);

    // A batch is seen from outside only once it is over, and in one piece.
    s->Batch([&] {
        s->SetInt("a", 1);
        s->SetInt("b", 2);
        EXPECT_EQ(raw.Value("a"), std::nullopt);
    });
    EXPECT_EQ(raw.Value("a"), "1");
    EXPECT_EQ(raw.Value("b"), "2");

    // After a rolled-back batch no transaction is left open to swallow later writes.
    EXPECT_THROW(s->Batch([&] {
        s->SetInt("a", 100);
        throw std::runtime_error("cut");
    }),
                 std::runtime_error);
    s->SetInt("c", 3);
    EXPECT_EQ(raw.Value("c"), "3");
    EXPECT_EQ(raw.Value("a"), "1");
}

TEST_F(SqliteStoreTest, MissingFoldersAreCreated) {
    const fs::path nested = dir_.Path() / "user" / "data" / "store.db";
    {
        auto s = SqliteStore::Open(nested);
        s->SetInt("pd", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(SqliteStore::Open(nested)->GetInt("pd"), 1);
}

TEST_F(SqliteStoreTest, UnusablePathsThrowNamingTheFile) {
    WriteBytes(dir_.Path() / "plain-file", "not a folder");
    fs::create_directories(dir_.Path() / "a-folder");
    const fs::path cases[] = {
        dir_.Path() / "plain-file" / "store.db",  // a file where its folder should be
        dir_.Path() / "a-folder",                 // a folder where the file should be
    };
    for (const fs::path& path : cases) {
        SCOPED_TRACE(path.string());
        try {
            SqliteStore::Open(path);
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path.string()));
        }
    }
    // Neither is damage: nothing was moved.
    EXPECT_TRUE(fs::is_directory(dir_.Path() / "a-folder"));
    EXPECT_EQ(ReadBytes(dir_.Path() / "plain-file"), "not a folder");
    EXPECT_TRUE(storetest::FilesStartingWith(dir_.Path(), "a-folder.damaged").empty());
}

// Reaps the child however the test ends.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST_F(SqliteStoreTest, KillInTheMiddleOfABatchLeavesAllOrNothing) {
    constexpr int kKeys = 3000;
    // Enough data that the batch overflows SQLite's cache and spills into the WAL before it
    // commits, so the reopen has half-written frames to throw away.
    const std::string filler(1000, 'v');
    auto key = [](int i) { return "batch" + std::to_string(i); };
    {
        auto s = Open();
        s->SetInt("tili", 45);
        s->SetString("language", "En");
        s->SetInt(key(0), -1);
    }
    const fs::path wal = WithSuffix(file_, "-wal");
    ASSERT_FALSE(fs::exists(wal)) << "a clean close leaves no WAL behind";

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ChildGuard child{fork()};
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        // Never returns into the test runner: the child ends here, by the kill or by _exit.
        close(fds[0]);
        try {
            auto s = SqliteStore::Open(file_);
            s->Batch([&] {
                for (int i = 0; i < kKeys; ++i) s->SetString(key(i), filler + std::to_string(i));
                s->SetInt("tili", 0);
                storetest::WriteAll(fds[1], "x");
                for (;;) pause();
            });
        } catch (...) {
        }
        _exit(1);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1) << "the child died before its batch was written";
    close(fds[0]);
    EXPECT_GT(fs::file_size(wal), 0u)
        << "the batch never reached the disk, so the kill tests nothing";
    ASSERT_EQ(kill(child.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    child.pid = 0;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto s = Open();
    int present = 0;
    for (int i = 0; i < kKeys; ++i)
        present += s->HasKey(key(i)) && s->GetString(key(i)) == filler + std::to_string(i);
    if (present == kKeys) {
        EXPECT_EQ(s->GetInt("tili"), 0);
    } else {
        EXPECT_EQ(present, 0) << "part of the batch landed";
        EXPECT_EQ(s->GetInt("tili"), 45);
        EXPECT_EQ(s->GetInt(key(0)), -1);
    }
    EXPECT_EQ(s->GetString("language"), "En");
    EXPECT_TRUE(ErrorLines().empty()) << "a killed batch is not damage";
    s->SetInt("after", 1);
    EXPECT_EQ(s->GetInt("after"), 1);
}

TEST_F(SqliteStoreTest, FailedWriteThrowsNamingFileAndKeyAndLosesNothing) {
    {
        auto s = Open();
        s->SetInt("tili", 50);
    }
    // A file size limit stands in for a full disk; as root, a read-only file would not do.
    const auto child = storetest::RunInChild([&](int out) {
        auto s = SqliteStore::Open(file_);
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        // Larger than SQLite's page cache, so that the write has to reach the file at once
        // and fails inside the batch instead of at its end.
        const std::string huge(4 << 20, 'h');
        auto report = [&](const std::string& text) { storetest::WriteAll(out, text + "\n"); };
        try {
            s->SetString("huge", huge);
            report("single: no error");
        } catch (const StoreError& e) {
            report(std::string("single: ") + e.what());
        }
        report("tili=" + std::to_string(s->GetInt("tili")));
        try {
            s->Batch([&] {
                s->SetInt("small", 1);
                // Both failures swallowed: the batch must fail all the same, and a write
                // after the failure must not slip out on its own.
                try {
                    s->SetString("huge2", huge);
                } catch (const StoreError&) {
                }
                try {
                    s->SetInt("late", 2);
                } catch (const StoreError&) {
                }
            });
            report("batch: no error");
        } catch (const StoreError& e) {
            report(std::string("batch: ") + e.what());
        }
        report("small=" + std::to_string(s->HasKey("small")) +
               " late=" + std::to_string(s->HasKey("late")));
        return 0;
    });
    ASSERT_EQ(child.exitCode, 0) << child.output;
    std::vector<std::string> lines;
    std::string line;
    for (char c : child.output) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    ASSERT_EQ(lines.size(), 4u) << child.output;
    EXPECT_THAT(lines[0], HasSubstr(file_.string()));
    EXPECT_THAT(lines[0], HasSubstr("\"huge\""));
    EXPECT_EQ(lines[1], "tili=50");
    EXPECT_THAT(lines[2], HasSubstr(file_.string()));
    EXPECT_THAT(lines[2], HasSubstr("\"huge2\""));
    EXPECT_EQ(lines[3], "small=0 late=0");

    auto s = Open();
    EXPECT_EQ(s->Entries(), (std::vector<StoreEntry>{{"tili", 50}}));
    EXPECT_TRUE(ErrorLines().empty());
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;  // what the log line must say was wrong
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// The kept copies of the main file, without the -wal and -shm that travel with them.
std::vector<std::string> KeptCopies(const fs::path& folder) {
    std::vector<std::string> kept;
    for (const std::string& name : storetest::FilesStartingWith(folder, "store.db.damaged-")) {
        if (!name.ends_with("-wal") && !name.ends_with("-shm")) kept.push_back(name);
    }
    return kept;
}

void FillRealStore(const fs::path& file) {
    auto s = SqliteStore::Open(file);
    s->Batch([&] {
        for (int i = 0; i < 2000; ++i)
            s->SetString("key" + std::to_string(i), std::string(200, 'v'));
    });
}

const Damage kDamages[] = {
    {"Garbage", [](const fs::path& f) { WriteBytes(f, storetest::Garbage(8192)); },
     "not a database"},
    {"TruncatedDatabase",
     [](const fs::path& f) {
         FillRealStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     "malformed"},
    {"TruncatedToItsHeader",
     [](const fs::path& f) {
         FillRealStore(f);
         fs::resize_file(f, 100);
     },
     "malformed"},
    {"ForeignTable",
     [](const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.string().c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE kv (name, score); INSERT INTO kv VALUES ('a', 1)", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
     },
     "not a key-value store"},
    {"ValueOfAnotherType",
     [](const fs::path& f) {
         { SqliteStore::Open(f)->SetInt("tili", 50); }
         sqlite3* db = nullptr;
         sqlite3_open(f.string().c_str(), &db);
         sqlite3_exec(db,
                      "PRAGMA ignore_check_constraints = ON; INSERT INTO kv VALUES ('naozi', 1.5)",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     },
     "CHECK constraint"},
};

class DamagedStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsKeptAsideLoggedAndReplacedByAnEmptyStore) {
    GetParam().make(file_);
    const std::string damaged = ReadBytes(file_);
    Log::Clear();
    {
        auto s = Open();
        EXPECT_TRUE(s->Entries().empty());
        s->SetInt("tili", 50);
    }
    const auto kept = KeptCopies(dir_.Path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(ReadBytes(dir_.Path() / kept[0]) == damaged)
        << "the kept copy differs from the damaged file";
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(file_.string()));
    EXPECT_THAT(errors[0], HasSubstr(kept[0]));
    EXPECT_THAT(errors[0], HasSubstr(GetParam().reason));

    // The replacement is a sound store: it reopens with its value and without complaint.
    Log::Clear();
    EXPECT_EQ(Open()->GetInt("tili"), 50);
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(KeptCopies(dir_.Path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, DamagedFileTakesItsWalAndShmAlongAndNeverOverwritesAnEarlierOne) {
    WriteBytes(file_, storetest::Garbage(4096));
    WriteBytes(WithSuffix(file_, "-wal"), "first wal");
    WriteBytes(WithSuffix(file_, "-shm"), "first shm");
    { Open()->SetInt("tili", 1); }
    auto kept = storetest::FilesStartingWith(dir_.Path(), "store.db.damaged-");
    ASSERT_EQ(kept.size(), 3u);  // main, -shm, -wal
    const fs::path first = dir_.Path() / kept[0];
    EXPECT_EQ(kept[1], first.filename().string() + "-shm");
    EXPECT_EQ(kept[2], first.filename().string() + "-wal");
    // The -shm is only an index that SQLite rebuilds on reading; the -wal is data.
    EXPECT_EQ(ReadBytes(WithSuffix(first, "-wal")), "first wal");

    // Damaged again, most likely within the same second: the first copy must survive.
    WriteBytes(file_, storetest::Garbage(2048));
    { Open()->SetInt("tili", 2); }
    EXPECT_EQ(KeptCopies(dir_.Path()).size(), 2u);
    EXPECT_TRUE(ReadBytes(first) == storetest::Garbage(4096))
        << "the first kept copy was overwritten";
    EXPECT_EQ(ReadBytes(WithSuffix(first, "-wal")), "first wal");
    EXPECT_EQ(Open()->GetInt("tili"), 2);
}

TEST_F(SqliteStoreTest, EmptyFileBesideAWalIsKeptRatherThanStartedAfresh) {
    // SQLite itself would take the empty file for a new store and delete the log.
    WriteBytes(file_, "");
    WriteBytes(WithSuffix(file_, "-wal"), storetest::Garbage(4096));
    { Open()->SetInt("tili", 1); }
    const auto kept = KeptCopies(dir_.Path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(ReadBytes(WithSuffix(dir_.Path() / kept[0], "-wal")) == storetest::Garbage(4096));
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("-wal"));
    EXPECT_EQ(Open()->GetInt("tili"), 1);
}

}  // namespace
