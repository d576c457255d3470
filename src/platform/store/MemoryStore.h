#pragma once
// The store kept in memory, for tests and headless runs that must not touch the player's
// saved progress. It keeps the same rules as the file store, batches included.
#include <map>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    int32_t GetInt(std::string_view key, int32_t fallback = 0) override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Batch(const std::function<void()>& fn) override;
    std::vector<StoreEntry> Entries() override;

    // The value itself, whichever its type; null for a missing key.
    const StoreValue* Find(std::string_view key) const;
    void Set(std::string_view key, StoreValue value);

private:
    std::map<std::string, StoreValue, std::less<>> values_;
};

}  // namespace engine
