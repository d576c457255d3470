#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/services/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// A column without a declared type keeps each value's own storage class, so one column
// holds both kinds and typeof() tells them apart. The check keeps a hand-edited or foreign
// value from ever reaching the game as something it cannot read.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) = 'text' OR (typeof(value) = 'integer'"
    " AND value BETWEEN -2147483648 AND 2147483647))"
    ") WITHOUT ROWID";

// Files that belong with the main file and must travel with it when it is moved aside:
// a -wal holds committed writes that the main file does not have yet.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

std::string Where(const fs::path& file) { return "key-value store " + file.string(); }

std::string Quoted(std::string_view key) {
    std::string text = "\"";
    text.append(key);
    text += '"';
    return text;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db != nullptr && sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // "disk I/O error" alone does not tell a full disk from a file size limit or a lost device.
    const int primary = rc & 0xff;
    if (db != nullptr && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN))
        if (const int e = sqlite3_system_errno(db); e != 0) text += std::string(" (") + std::strerror(e) + ")";
    return text;
}

// The contents are at fault (move the file aside and start again), as opposed to the file
// being out of reach (locked, no access, no space), where moving it would fix nothing.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Resets a statement when it goes out of scope, so that no read lock outlives the call
// and a batch's COMMIT is never held up by a statement left half-stepped.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::optional<StoreValue> ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(statement, column);
            if (value < std::numeric_limits<int32_t>::min() ||
                value > std::numeric_limits<int32_t>::max()) {
                return std::nullopt;
            }
            return std::optional<StoreValue>(std::in_place, std::in_place_type<int32_t>,
                                             static_cast<int32_t>(value));
        }
        case SQLITE_TEXT: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            const int size = sqlite3_column_bytes(statement, column);
            // Built in place: a moved temporary here trips GCC's uninitialised-use warning.
            return std::optional<StoreValue>(std::in_place, std::in_place_type<std::string>,
                                             text != nullptr ? text : "",
                                             static_cast<size_t>(size));
        }
        default:
            return std::nullopt;
    }
}

// Runs sql to the end, handing each row to onRow. Returns SQLite's code of the first
// failure, or SQLITE_OK.
template <class OnRow>
int RunSql(sqlite3* db, const char* sql, OnRow&& onRow) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int RunSql(sqlite3* db, const char* sql) {
    return RunSql(db, sql, [](sqlite3_stmt*) {});
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

// Keeps a damaged store, and whatever belongs with it, under a name that says what it is:
// the player's progress may still be recoverable from it by hand.
fs::path MoveAside(const fs::path& file) {
    const std::string stamp = UtcStamp();
    fs::path kept;
    for (int n = 1;; ++n) {
        // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict on "literal" + string&&.
        std::string suffix = ".damaged-" + stamp;
        if (n > 1) suffix.append("-").append(std::to_string(n));
        kept = WithSuffix(file, suffix);
        bool taken = Exists(kept);
        for (const char* sidecar : kSidecars) taken = taken || Exists(WithSuffix(kept, sidecar));
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(file, kept, ec);
    if (ec) {
        throw StoreError(Where(file) + " is damaged and cannot be moved aside to " + kept.string() +
                         ": " + ec.message());
    }
    for (const char* sidecar : kSidecars) {
        const fs::path from = WithSuffix(file, sidecar);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(kept, sidecar), ec);
        if (ec) {
            throw StoreError(Where(file) + " is damaged and its " + from.filename().string() +
                             " cannot be moved aside: " + ec.message());
        }
    }
    return kept;
}

}  // namespace

struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    sqlite3_stmt* all = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* statement : {get, put, erase, eraseAll, all})
            sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }
};

namespace {

struct StatementText {
    sqlite3_stmt* SqliteStore::Connection::*slot;
    const char* sql;
};

const StatementText kStatements[] = {
    {&SqliteStore::Connection::get, "SELECT value FROM kv WHERE key = ?1"},
    {&SqliteStore::Connection::put,
     "INSERT INTO kv (key, value) VALUES (?1, ?2)"
     " ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
    {&SqliteStore::Connection::erase, "DELETE FROM kv WHERE key = ?1"},
    {&SqliteStore::Connection::eraseAll, "DELETE FROM kv"},
    {&SqliteStore::Connection::all, "SELECT key, value FROM kv ORDER BY key"},
};

// Runs the integrity check and the layout check on an open connection. Returns the reason
// when the contents are not a sound store; throws StoreError when the file is out of reach.
std::optional<std::string> CheckContents(sqlite3* db, const fs::path& file) {
    auto settle = [&](int code, std::string_view step) -> std::optional<std::string> {
        if (code == SQLITE_OK) return std::nullopt;
        if (IsDamage(code)) return ErrorText(db, code);
        throw StoreError(Where(file) + ": cannot " + std::string(step) + ": " +
                         ErrorText(db, code));
    };

    std::vector<std::string> problems;
    int rc = RunSql(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        problems.emplace_back(text != nullptr ? text : "");
    });
    if (auto damage = settle(rc, "check the file")) return damage;
    if (problems.size() != 1 || problems.front() != "ok") {
        std::string damage = "integrity check failed:";
        for (size_t i = 0; i < problems.size() && i < 3; ++i) damage += " " + problems[i] + ";";
        if (problems.size() > 3) damage += " and " + std::to_string(problems.size() - 3) + " more";
        return damage;
    }

    bool hasKv = false;
    std::string others;
    rc = RunSql(db,
                "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                [&](sqlite3_stmt* s) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                    const std::string name = text != nullptr ? text : "";
                    if (name == "kv") {
                        hasKv = true;
                    } else {
                        others += (others.empty() ? "" : ", ") + name;
                    }
                });
    if (auto damage = settle(rc, "read its tables")) return damage;
    if (!hasKv) {
        if (others.empty()) return std::nullopt;  // a new, empty database
        return "not a key-value store: it holds the tables " + others + " and no kv";
    }
    for (const StatementText& statement : kStatements) {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db, statement.sql, -1, &probe, nullptr);
        const std::string text = ErrorText(db, rc);
        sqlite3_finalize(probe);
        // The file is a database, but its kv table is not ours.
        if (rc == SQLITE_ERROR) return "not a key-value store: " + text;
        if (auto damage = settle(rc, "read its layout")) return damage;
    }
    return std::nullopt;
}

std::uintmax_t SizeOrZero(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// Looks at an existing file through a read-only connection and returns what is wrong
// with it, if anything: a writing connection would checkpoint and delete the -wal of a
// file it cannot read, and the -wal may hold the very progress that someone wants to
// recover from the kept copy.
std::optional<std::string> Inspect(const fs::path& file, int busyTimeoutMs) {
    if (!Exists(file)) return std::nullopt;
    if (SizeOrZero(file) == 0) {
        // SQLite would take an empty file for a new database and delete the log beside it.
        if (SizeOrZero(WithSuffix(file, "-wal")) > 0)
            return "the file is empty but its -wal is not";
        return std::nullopt;
    }
    sqlite3* db = nullptr;
    std::optional<std::string> damage;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        try {
            damage = CheckContents(db, file);
        } catch (const StoreError&) {
            // Out of reach for a reader (a journal to roll back, a lock): the writing
            // connection recovers what it can and reports the rest itself.
        }
    }
    sqlite3_close_v2(db);
    return damage;
}

// Opens the file for use. Returns null with the reason in damage when the contents are
// not a sound store; throws StoreError when the file cannot be used at all. The contents
// are checked again here: a read-only connection skips the CHECK constraints.
std::unique_ptr<SqliteStore::Connection> Connect(const fs::path& file, int busyTimeoutMs,
                                                 std::string& damage) {
    auto c = std::make_unique<SqliteStore::Connection>();
    int rc = sqlite3_open_v2(file.string().c_str(), &c->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) throw StoreError(Where(file) + ": cannot open: " + ErrorText(c->db, rc));
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_busy_timeout(c->db, busyTimeoutMs);

    if (auto found = CheckContents(c->db, file)) {
        damage = std::move(*found);
        return nullptr;
    }
    auto settle = [&](int code, std::string_view step) {
        if (code == SQLITE_OK) return true;
        const std::string text = ErrorText(c->db, code);
        if (IsDamage(code)) {
            damage = text;
            return false;
        }
        throw StoreError(Where(file) + ": cannot " + std::string(step) + ": " + text);
    };
    // In the browser the file lives in memory and is copied to IndexedDB file by file
    // between frames, while the game may write again: a database and its WAL copied at two
    // moments may not belong together. A rollback journal exists only inside a write, so
    // the one file copied is always a whole committed state.
#ifdef __EMSCRIPTEN__
    constexpr const char* kJournalMode = "delete";
    constexpr const char* kJournalName = "rollback-journal mode";
#else
    constexpr const char* kJournalMode = "wal";
    constexpr const char* kJournalName = "WAL mode";
#endif
    std::string mode;
    rc = RunSql(c->db, (std::string("PRAGMA journal_mode=") + kJournalMode).c_str(), [&](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        mode = text != nullptr ? text : "";
    });
    if (!settle(rc, std::string("switch to ") + kJournalName)) return nullptr;
    if (mode != kJournalMode) {
        Log::Warning(Where(file) + ": the file system refused " + kJournalName + ", using " + mode);
    }
    if (!settle(RunSql(c->db, "PRAGMA synchronous=FULL"), "set full syncs")) return nullptr;
    if (!settle(RunSql(c->db, kSchema), "create the table")) return nullptr;
    for (const StatementText& statement : kStatements) {
        rc = sqlite3_prepare_v3(c->db, statement.sql, -1, SQLITE_PREPARE_PERSISTENT,
                                &((*c).*statement.slot), nullptr);
        if (!settle(rc, "prepare its statements")) return nullptr;
    }
    return c;
}

// A file: URI for the path, so that SQLite can be told the file will not change under it.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x21 || c >= 0x7f) {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

std::optional<std::vector<StoreEntry>> ReadAll(sqlite3* db, const fs::path& file) {
    try {
        if (CheckContents(db, file)) return std::nullopt;
    } catch (const StoreError&) {
        return std::nullopt;
    }
    std::vector<StoreEntry> entries;
    bool hasKv = false;
    int rc = RunSql(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'kv'",
                    [&](sqlite3_stmt*) { hasKv = true; });
    if (rc != SQLITE_OK) return std::nullopt;
    if (!hasKv) return entries;
    rc = RunSql(db, "SELECT key, value FROM kv ORDER BY key", [&](sqlite3_stmt* s) {
        auto key = ColumnValue(s, 0);
        auto value = ColumnValue(s, 1);
        auto* name = key ? std::get_if<std::string>(&*key) : nullptr;
        if (name != nullptr && value) entries.push_back({std::move(*name), std::move(*value)});
    });
    if (rc != SQLITE_OK) return std::nullopt;
    return entries;
}

}  // namespace

std::optional<std::vector<StoreEntry>> SqliteStore::ReadOnlyEntries(const fs::path& file) {
    std::error_code ec;
    if (!Exists(file)) return std::vector<StoreEntry>{};
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const bool walHasData = SizeOrZero(WithSuffix(file, "-wal")) > 0;
    if (SizeOrZero(file) == 0 && !walHasData) return std::vector<StoreEntry>{};
    auto attempt = [&](const std::string& name, int flags) -> std::optional<std::vector<StoreEntry>> {
        sqlite3* db = nullptr;
        std::optional<std::vector<StoreEntry>> entries;
        if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            entries = ReadAll(db, file);
        }
        sqlite3_close_v2(db);
        return entries;
    };
    if (auto entries = attempt(file.string(), SQLITE_OPEN_READONLY)) return entries;
    // Without write access to the folder, SQLite cannot make the shared-memory file that WAL
    // mode reads through. The main file alone is the whole store only when no log holds
    // writes it lacks.
    if (walHasData) return std::nullopt;
    return attempt(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

void SqliteStore::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_->db, milliseconds); }

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file, int busyTimeoutMs) {
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) throw StoreError(Where(file) + ": cannot create its folder: " + ec.message());
    }
    auto setAside = [&](const std::string& damage) {
        const fs::path kept = MoveAside(file);
        Log::Error(Where(file) + " is damaged (" + damage + "); kept it as " + kept.string() +
                   " and started an empty store");
    };
    if (const auto damage = Inspect(file, busyTimeoutMs)) setAside(*damage);

    std::string damage;
    auto connection = Connect(file, busyTimeoutMs, damage);
    if (!connection) {
        setAside(damage);
        connection = Connect(file, busyTimeoutMs, damage);
        if (!connection)
            throw StoreError(Where(file) + ": a fresh store is damaged too: " + damage);
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(file, std::move(connection)));
}

SqliteStore::SqliteStore(fs::path file, std::unique_ptr<Connection> connection)
    : file_(std::move(file)), db_(std::move(connection)) {}

SqliteStore::~SqliteStore() = default;

std::optional<StoreValue> SqliteStore::Read(std::string_view key) {
    sqlite3_stmt* s = db_->get;
    StatementUse use(s);
    int rc = BindText(s, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("cannot read key " + Quoted(key), rc);
    // Only a file changed by hand can hold any other kind of value; it reads as missing.
    return ColumnValue(s, 0);
}

void SqliteStore::Execute(sqlite3_stmt* statement, int bindResult, const std::string& subject) {
    if (depth_ > 0 && !batchFailure_.empty()) {
        throw StoreError(Where(file_) + ": cannot write " + subject +
                         " because an earlier write in this batch failed");
    }
    {
        StatementUse use(statement);
        const int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
        if (rc != SQLITE_DONE) {
            const std::string what = "cannot write " + subject + ": " + ErrorText(db_->db, rc);
            if (depth_ > 0) batchFailure_ = what;
            throw StoreError(Where(file_) + ": " + what);
        }
    }
    if (depth_ > 0) batchSubjects_.push_back(subject);
}

void SqliteStore::Fail(const std::string& what, int rc) {
    throw StoreError(Where(file_) + ": " + what + ": " + ErrorText(db_->db, rc));
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t fallback) {
    const auto value = Read(key);
    const auto* number = value ? std::get_if<int32_t>(&*value) : nullptr;
    return number ? *number : fallback;
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    sqlite3_stmt* s = db_->put;
    int rc = BindText(s, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, value);
    Execute(s, rc, "key " + Quoted(key));
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) {
    auto value = Read(key);
    auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? std::move(*text) : std::string(fallback);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* s = db_->put;
    int rc = BindText(s, 1, key);
    if (rc == SQLITE_OK) rc = BindText(s, 2, value);
    Execute(s, rc, "key " + Quoted(key));
}

bool SqliteStore::HasKey(std::string_view key) { return Read(key).has_value(); }

void SqliteStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* s = db_->erase;
    Execute(s, BindText(s, 1, key), "key " + Quoted(key));
}

void SqliteStore::DeleteAll() { Execute(db_->eraseAll, SQLITE_OK, "all keys"); }

std::vector<StoreEntry> SqliteStore::Entries() {
    sqlite3_stmt* s = db_->all;
    StatementUse use(s);
    std::vector<StoreEntry> entries;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto key = ColumnValue(s, 0);
        auto value = ColumnValue(s, 1);
        auto* name = key ? std::get_if<std::string>(&*key) : nullptr;
        if (name == nullptr || !value) continue;
        entries.push_back({std::move(*name), std::move(*value)});
    }
    if (rc != SQLITE_DONE) Fail("cannot list the keys", rc);
    return entries;
}

void SqliteStore::Batch(const std::function<void()>& fn) {
    const bool outermost = depth_ == 0;
    if (outermost) {
        batchFailure_.clear();
        batchSubjects_.clear();
        // IMMEDIATE takes the write lock now, so the batch cannot fail halfway for want of it.
        const int rc = RunSql(db_->db, "BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) Fail("cannot start a batch", rc);
    } else {
        if (!batchFailure_.empty()) {
            throw StoreError(
                Where(file_) +
                ": cannot start a nested batch because an earlier write in this batch failed");
        }
        const int rc = RunSql(db_->db, "SAVEPOINT nested");
        if (rc != SQLITE_OK) {
            batchFailure_ = "cannot start a nested batch: " + ErrorText(db_->db, rc);
            throw StoreError(Where(file_) + ": " + batchFailure_);
        }
    }
    const size_t written = batchSubjects_.size();
    ++depth_;
    try {
        fn();
    } catch (...) {
        --depth_;
        RollBack(outermost, written);
        throw;
    }
    --depth_;

    if (!batchFailure_.empty()) {
        // fn swallowed a failed write; what it wrote besides must not land without it.
        const std::string message = Where(file_) + ": " + batchFailure_ +
                                    "; the rest of the batch was not kept either (" +
                                    BatchSubjects() + ")";
        if (outermost) RollBack(true, 0);
        throw StoreError(message);
    }
    if (!outermost) {
        const int rc = RunSql(db_->db, "RELEASE nested");
        if (rc != SQLITE_OK) {
            batchFailure_ = "cannot close a nested batch: " + ErrorText(db_->db, rc);
            throw StoreError(Where(file_) + ": " + batchFailure_);
        }
        return;
    }
    const int rc = RunSql(db_->db, "COMMIT");
    if (rc != SQLITE_OK) {
        const std::string text = ErrorText(db_->db, rc);
        const std::string subjects = BatchSubjects();
        RollBack(true, 0);
        throw StoreError(Where(file_) + ": cannot save the batch (" + subjects + "): " + text);
    }
    batchSubjects_.clear();
}

void SqliteStore::RollBack(bool outermost, size_t keepSubjects) {
    batchSubjects_.resize(std::min(keepSubjects, batchSubjects_.size()));
    if (outermost) batchFailure_.clear();
    // After some failures SQLite has already undone the whole transaction itself.
    if (sqlite3_get_autocommit(db_->db)) return;
    const char* sql = outermost ? "ROLLBACK" : "ROLLBACK TO nested; RELEASE nested";
    const int rc = sqlite3_exec(db_->db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error(Where(file_) + ": cannot undo a batch: " + ErrorText(db_->db, rc));
    }
}

std::string SqliteStore::BatchSubjects() const {
    constexpr size_t kShown = 5;
    if (batchSubjects_.empty()) return "nothing written";
    std::string text;
    for (size_t i = 0; i < batchSubjects_.size() && i < kShown; ++i) {
        if (i > 0) text += ", ";
        text += batchSubjects_[i];
    }
    if (batchSubjects_.size() > kShown) {
        text += " and " + std::to_string(batchSubjects_.size() - kShown) + " more";
    }
    return text;
}

}  // namespace engine
