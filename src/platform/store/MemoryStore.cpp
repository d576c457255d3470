/*
 * Keeps typed values in an ordered map, so Entries lists them sorted by key. The typed setters and
 * Set replace whatever was stored under a key, even a value of the other type, while the typed
 * getters read only their own type. Batch undoes a failed callback by putting back a copy of the
 * whole map.
 */
#include "platform/store/MemoryStore.h"

#include <utility>

namespace engine {

int32_t MemoryStore::GetInt(std::string_view key, int32_t fallback) {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // A value of the other type counts as missing: after SetString("a", "7"), GetInt("a", 3)
    // returns 3, though HasKey("a") is true.
    const auto* value = std::get_if<int32_t>(&it->second);
    return value ? *value : fallback;
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
    values_.insert_or_assign(std::string(key), value);
}

std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryStore::DeleteAll() { values_.clear(); }

void MemoryStore::Batch(const std::function<void()>& fn) {
    // The saved progress is a handful of keys, so a copy is the simplest exact undo; each
    // nesting level keeps its own, which gives inner batches their own rollback.
    auto before = values_;
    try {
        fn();
    } catch (...) {
        values_ = std::move(before);
        throw;
    }
}

// The pointer goes into the map, so it must not be used after its key is deleted or a batch is
// rolled back.
const StoreValue* MemoryStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryStore::Set(std::string_view key, StoreValue value) { values_.insert_or_assign(std::string(key), std::move(value)); }

std::vector<StoreEntry> MemoryStore::Entries() {
    std::vector<StoreEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
}

}  // namespace engine
