#pragma once
// A store that tells someone each time a write has been committed: after every write
// outside a batch, and once after the outermost batch lands. A store whose file lives in
// memory until it is copied out (the browser's, written back to IndexedDB) copies it out
// then, so that closing the page right after a move loses nothing. A batch that fails lands
// nothing and tells nobody.
#include <functional>
#include <memory>

#include "platform/store/KeyValueStore.h"

namespace engine {

class CommitHookStore final : public KeyValueStore {
public:
    CommitHookStore(std::unique_ptr<KeyValueStore> inner, std::function<void()> committed)
        : inner_(std::move(inner)), committed_(std::move(committed)) {}

    int32_t GetInt(std::string_view key, int32_t fallback = 0) override { return inner_->GetInt(key, fallback); }
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) override {
        return inner_->GetString(key, fallback);
    }
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override { return inner_->HasKey(key); }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Batch(const std::function<void()>& fn) override;
    std::vector<StoreEntry> Entries() override { return inner_->Entries(); }

    KeyValueStore& Inner() { return *inner_; }

private:
    // Runs one write, then tells of it unless a batch is open (the batch tells once).
    template <class Write>
    void Committing(Write&& write);
    std::unique_ptr<KeyValueStore> inner_;
    std::function<void()> committed_;
    int depth_ = 0;
};

}  // namespace engine
