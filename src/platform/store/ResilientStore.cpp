/*
 * Serves reads from copy_ and carries changes to disk_ through Flush. A write changes the copy
 * first, then marks its key in dirty_, or sets clearAll_ for a full wipe; outside a batch or an
 * outage it flushes at once. A failed flush drops disk_ and sets failing_, after which writes only
 * leave marks. Maintain, called with a running clock, then retries through Flush, which has
 * Reconnect open the file again before anything lands.
 */
#include "platform/store/ResilientStore.h"

#include <utility>

#include "platform/services/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Where(const fs::path& file) { return "key-value store " + file.string(); }

}  // namespace

ResilientStore::ResilientStore(fs::path file, Options options) : file_(std::move(file)), options_(options) {}

std::unique_ptr<ResilientStore> ResilientStore::Open(const fs::path& file, Options options) {
    std::unique_ptr<ResilientStore> store(new ResilientStore(file, options));
    try {
        auto disk = SqliteStore::Open(file, options.busyTimeoutMs);
        // Entries returns the complete list or throws, so a failed read leaves the copy empty for
        // the fallback below.
        for (auto& entry : disk->Entries()) store->copy_.Set(entry.key, std::move(entry.value));
        store->disk_ = std::move(disk);
        return store;
    } catch (const StoreError& e) {
        auto entries = SqliteStore::ReadOnlyEntries(file);
        if (entries)
            for (auto& entry : *entries) store->copy_.Set(entry.key, std::move(entry.value));
        // An empty list still counts as read: a missing file yields one, and only a null result
        // means there may be progress this run has not seen.
        store->unread_ = !entries;
        store->failing_ = true;
        // With a clock starting near 0 and the default 5 seconds, the first retry comes at 5; a
        // clock already at 100 retries on the first Maintain.
        store->lastAttempt_ = 0;
        Log::Error(std::string(e.what()) +
                   (entries ? "; the game goes on with the progress read from it and saves when it can write again"
                            : "; the game goes on without the saved progress and saves when it can write again"));
    }
    return store;
}

ResilientStore::~ResilientStore() {
    if (!failing_ || abandoned_) return;
    try {
        Flush();
    } catch (...) {
        // The process is ending; the log line of the outage has said what is lost.
    }
}

int32_t ResilientStore::GetInt(std::string_view key, int32_t fallback) { return copy_.GetInt(key, fallback); }

std::string ResilientStore::GetString(std::string_view key, std::string_view fallback) {
    return copy_.GetString(key, fallback);
}

bool ResilientStore::HasKey(std::string_view key) { return copy_.HasKey(key); }

std::vector<StoreEntry> ResilientStore::Entries() { return copy_.Entries(); }

void ResilientStore::SetInt(std::string_view key, int32_t value) {
    copy_.SetInt(key, value);
    Touched(key);
}

void ResilientStore::SetString(std::string_view key, std::string_view value) {
    copy_.SetString(key, value);
    Touched(key);
}

void ResilientStore::DeleteKey(std::string_view key) {
    copy_.DeleteKey(key);
    Touched(key);
}

void ResilientStore::DeleteAll() {
    copy_.DeleteAll();
    // Marks made before the wipe are moot. If a batch sets a, deletes all and sets b, only b is
    // marked, and the file ends up holding b alone.
    dirty_.clear();
    clearAll_ = true;
    if (depth_ == 0 && !failing_) Flush();
}

void ResilientStore::Touched(std::string_view key) {
    if (auto it = dirty_.find(key); it == dirty_.end()) dirty_.emplace(key);
    // During an outage only Maintain tries again: a write must not wait on a lock each time.
    if (depth_ == 0 && !failing_) Flush();
}

void ResilientStore::Batch(const std::function<void()>& fn) {
    const bool outermost = depth_ == 0;
    auto dirtyBefore = outermost ? dirty_ : decltype(dirty_){};
    const bool clearBefore = clearAll_;
    ++depth_;
    try {
        copy_.Batch(fn);
    } catch (...) {
        --depth_;
        if (outermost) {
            dirty_ = std::move(dirtyBefore);
            clearAll_ = clearBefore;
        }
        throw;
    }
    --depth_;
    // The file sees a batch only after the outermost callback has succeeded, so a callback that
    // throws never reaches disk_.
    if (outermost && !failing_) Flush();
}

void ResilientStore::Maintain(double now) {
    // Stored even when there is nothing to retry, because Failed needs a recent time for an outage
    // that starts between two calls.
    now_ = now;
    if (!failing_ || abandoned_) return;
    // A clock that went back (a new run in the same process) counts as time gone by.
    if (lastAttempt_ && now >= *lastAttempt_ && now - *lastAttempt_ < options_.retrySeconds) return;
    lastAttempt_ = now;
    Flush();
}

bool ResilientStore::Flush() {
    if (abandoned_) return false;
    if (!disk_ && !Reconnect()) return false;
    // Counted after Reconnect, which marks the whole copy: one changed key in a copy of 12 is
    // logged as 12 keys.
    const std::size_t waiting = dirty_.size();
    if (waiting > 0 || clearAll_) {
        try {
            disk_->Batch([&] {
                if (clearAll_) disk_->DeleteAll();
                for (const std::string& key : dirty_) {
                    // Marks hold no values, so several writes to one key land once, with its
                    // latest value; a key gone from the copy is deleted from the file.
                    const StoreValue* value = copy_.Find(key);
                    if (!value) disk_->DeleteKey(key);
                    else if (const auto* n = std::get_if<int32_t>(value)) disk_->SetInt(key, *n);
                    else disk_->SetString(key, std::get<std::string>(*value));
                }
            });
        } catch (const StoreError& e) {
            Failed(e.what());
            return false;
        }
        // Reached only once the batch has committed; after a failure the marks stay for the next
        // attempt.
        dirty_.clear();
        clearAll_ = false;
    }
    if (failing_) {
        failing_ = false;
        // A connection made by Reconnect still has the short retry timeout, so the normal one is
        // put back here.
        disk_->SetBusyTimeout(options_.busyTimeoutMs);
        Log::Info(Where(file_) + ": saved again (" + std::to_string(waiting) + " keys)");
    }
    return true;
}

bool ResilientStore::Reconnect() {
    std::unique_ptr<SqliteStore> disk;
    try {
        disk = SqliteStore::Open(file_, options_.retryBusyTimeoutMs);
        // Opening may have created a new file or moved a damaged one aside; an empty store holds
        // nothing to overwrite, so the run may save into it.
        if (unread_ && !disk->Entries().empty()) {
            abandoned_ = true;
            Log::Error(Where(file_) +
                       " can be written again, but it holds saved progress that this run could not read when it "
                       "started: it is left as it is, and this run's progress is not saved");
            return false;
        }
    } catch (const StoreError&) {
        lastAttempt_ = now_;
        return false;
    }
    unread_ = false;
    disk_ = std::move(disk);
    // The file may have been replaced or reset meanwhile: all of the copy goes in.
    for (const auto& entry : copy_.Entries()) dirty_.insert(entry.key);
    return true;
}

void ResilientStore::Failed(const std::string& what) {
    disk_.reset();
    // Uses the time of the last Maintain: a write that fails after Maintain(12) is tried again
    // from 17 on with the default delay.
    lastAttempt_ = now_;
    if (failing_) return;
    failing_ = true;
    Log::Error(what + "; the game goes on and saves when it can write again");
}

}  // namespace engine
