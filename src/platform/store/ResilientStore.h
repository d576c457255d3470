#pragma once
// The store as the program uses it: the file store behind a copy in memory. Reads come from
// the copy; a write changes the copy and then goes to the file at once, so that while the
// file is healthy every write is on disk when its call returns, as with the file store alone.
//
// When the file cannot be had or written (a read-only or full data folder, a lock that
// someone else holds, a file that is not a store and cannot be moved aside), the game plays
// on with the copy: one line goes to the log, the writes wait, and Maintain tries again every
// few seconds (and the destructor once more). Waiting writes land in one batch, together
// with the whole copy when the file had to be opened anew, so the file only ever holds what
// the game held at one moment: never part of a Save, never the progress of a run that could
// not read the file over the progress it could not read.
//
// The game is the file's only writer while it runs; what another program writes meanwhile
// is not read back.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace engine {

class ResilientStore final : public KeyValueStore {
public:
    struct Options {
        // At start-up and while all is well: long enough to ride out a tool reading the file.
        int busyTimeoutMs = SqliteStore::kBusyTimeoutMs;
        // While the file is out of reach, a lock held elsewhere must not stall every retry's frame.
        int retryBusyTimeoutMs = 50;
        double retrySeconds = 5;
    };

    // Never throws for a file that cannot be used: the store then starts from what a
    // read-only look at the file finds, or empty when even that fails.
    static std::unique_ptr<ResilientStore> Open(const std::filesystem::path& file, Options options);
    static std::unique_ptr<ResilientStore> Open(const std::filesystem::path& file) { return Open(file, Options{}); }
    ~ResilientStore() override;

    ResilientStore(const ResilientStore&) = delete;
    ResilientStore& operator=(const ResilientStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t fallback = 0) override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Batch(const std::function<void()>& fn) override;
    std::vector<StoreEntry> Entries() override;
    void Maintain(double now) override;

    // Every write so far has reached the file.
    bool Saved() const { return dirty_.empty() && !clearAll_ && disk_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }

private:
    ResilientStore(std::filesystem::path file, Options options);

    void Touched(std::string_view key);
    // Writes what waits, in one batch; false when it has to wait longer.
    bool Flush();
    bool Reconnect();
    void Failed(const std::string& what);

    std::filesystem::path file_;
    Options options_;
    MemoryStore copy_;
    std::unique_ptr<SqliteStore> disk_;
    std::set<std::string, std::less<>> dirty_;  // keys whose value in the file is not the copy's
    bool clearAll_ = false;                     // every key goes before the dirty ones land
    bool unread_ = false;     // the copy did not start from the file: it knows nothing of it
    bool abandoned_ = false;  // the file holds what this run never read: it is left alone
    bool failing_ = false;    // an outage has been logged and not yet ended
    int depth_ = 0;
    double now_ = 0;
    std::optional<double> lastAttempt_;
};

}  // namespace engine
