#pragma once
// The store on disk: one SQLite file in the user's data folder, in WAL mode (a rollback
// journal in the browser, whose copy to IndexedDB takes one file at a time) with full
// syncs, so that a write has reached the disk when its call returns and a batch cut off by
// a crash or a kill leaves no trace. Single-threaded, like the rest of the engine.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    // Opens the store, creating the file and any missing folders. A file that is not a
    // store or fails its integrity check is moved aside as "<file>.damaged-<UTC time>"
    // (with its -wal and -shm), logged as an error, and replaced by an empty store.
    // Throws StoreError when no working store can be had (no access, no space). A store
    // that another connection holds is waited on for busyTimeoutMs before giving up.
    static constexpr int kBusyTimeoutMs = 5000;
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file,
                                             int busyTimeoutMs = kBusyTimeoutMs);

    // What a store that cannot be opened for writing (a read-only folder or file, a file
    // system without the locks WAL mode needs) holds, read without changing anything;
    // nullopt when even that fails or the file is not a sound store.
    static std::optional<std::vector<StoreEntry>> ReadOnlyEntries(const std::filesystem::path& file);
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t fallback = 0) override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // A write that fails inside a batch fails the whole batch, even if fn catches it.
    void Batch(const std::function<void()>& fn) override;
    std::vector<StoreEntry> Entries() override;

    const std::filesystem::path& File() const { return file_; }
    // How long a write waits for another connection's lock before it fails.
    void SetBusyTimeout(int milliseconds);

    struct Connection;  // the SQLite handle and its statements, kept out of this header

private:
    SqliteStore(std::filesystem::path file, std::unique_ptr<Connection> connection);

    std::optional<StoreValue> Read(std::string_view key);
    // Steps a bound write; subject names what it writes, for the error message.
    void Execute(sqlite3_stmt* statement, int bindResult, const std::string& subject);
    [[noreturn]] void Fail(const std::string& what, int rc);
    void RollBack(bool outermost, size_t keepSubjects);
    std::string BatchSubjects() const;

    std::filesystem::path file_;
    std::unique_ptr<Connection> db_;
    int depth_ = 0;
    // A write that failed inside a batch may have ended SQLite's transaction already, so
    // nothing else in that batch may land: the whole batch fails. Empty while all is well.
    std::string batchFailure_;
    std::vector<std::string> batchSubjects_;
};

}  // namespace engine
