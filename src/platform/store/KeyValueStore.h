#pragma once
// The game's persistent key-value store: every key holds either a 32-bit integer or a
// string. Reading a key through the other type gives the fallback, the way the phone
// preferences the game was first written against behave, so the game's own code never has
// to ask which type a key holds.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using StoreValue = std::variant<int32_t, std::string>;

struct StoreEntry {
    std::string key;
    StoreValue value;
    bool operator==(const StoreEntry&) const = default;
};

// A store that cannot be opened, read or written. The message names the file and the key,
// so that a report from a player's device says what was lost where.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // A key that is missing or holds a string reads as fallback.
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) = 0;
    // Replaces whatever the key held, whatever its type.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    // A key that is missing or holds an integer reads as fallback.
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    // Deleting a key that is not there is not an error.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Every write made inside fn lands together or not at all. A nested Batch joins the
    // outer one: its writes land with the outer batch, and an exception out of the inner
    // fn undoes only the inner writes (the outer fn may catch it and go on). An exception
    // out of fn undoes its writes and is rethrown. Reads inside fn see fn's own writes.
    virtual void Batch(const std::function<void()>& fn) = 0;

    // Every key with its value, sorted by key (byte order).
    virtual std::vector<StoreEntry> Entries() = 0;

    // Called once a frame with the game time, for a store that has work to do later (writes
    // that could not land yet).
    virtual void Maintain(double /*now*/) {}
};

}  // namespace engine
