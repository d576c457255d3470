// The rules every store keeps, run against the file store and the memory store alike, so
// that a test written against the memory store says something about the real one.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/ResilientStore.h"
#include "platform/store/SqliteStore.h"
#include "store/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;
using engine::StoreEntry;
using engine::StoreValue;

// The kinds share no base class. The fixture calls kName, Make and CheckFile by name at compile
// time, so a new kind must supply all three, even where one has nothing to do, as CheckFile here:
// a memory store has no file to compare.
struct MemoryKind {
    static constexpr const char* kName = "Memory";
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<engine::MemoryStore>(); }
    void CheckFile(KeyValueStore&) {}
};

struct SqliteKind {
    static constexpr const char* kName = "Sqlite";
    storetest::TempDir dir;
    std::unique_ptr<KeyValueStore> Make() {
        return engine::SqliteStore::Open(dir.Path() / "store.db");
    }
    // That writes reach the file is checked in SqliteStoreTest, through a second connection, so
    // nothing is compared here.
    void CheckFile(KeyValueStore&) {}
};

// The program's store: its copy in memory answers, so the file must hold the same after
// every test, batches undone and all.
struct ResilientKind {
    static constexpr const char* kName = "Resilient";
    storetest::TempDir dir;
    std::unique_ptr<KeyValueStore> Make() {
        return engine::ResilientStore::Open(dir.Path() / "store.db");
    }
    void CheckFile(KeyValueStore& store) {
        // A second store is opened on the same path while the tested one is still open. Whole
        // sorted lists are compared, so a missing, extra or retyped key fails, not just a wrong
        // value.
        EXPECT_EQ(engine::SqliteStore::Open(dir.Path() / "store.db")->Entries(), store.Entries())
            << "the file differs from what the game reads";
    }
};

struct KindNames {
    // GoogleTest calls this with each type and its index. The index can be ignored because the
    // kNames differ; the suites are then listed as StoreBehaviour/Memory and so on instead of by
    // number.
    template <class Kind>
    static std::string GetName(int) {
        return Kind::kName;
    }
};

// GoogleTest builds a new fixture for each test and each kind, so every test starts with its own
// Kind and its own store. Test bodies reach the store through this->store because the base class
// depends on the template parameter.
template <class Kind>
class StoreBehaviour : public ::testing::Test {
protected:
    StoreBehaviour() { engine::Log::SetConsole(false); }
    // Runs after the body but before the members are destroyed, so the store is still open when
    // its contents are compared with the file.
    void TearDown() override { kind.CheckFile(*store); }

    // Must stay declared before store: the initializer of store calls kind.Make(), and members are
    // destroyed in reverse order, so the store goes before the folder its file lies in.
    Kind kind;
    std::unique_ptr<KeyValueStore> store = kind.Make();
};

using Kinds = ::testing::Types<MemoryKind, SqliteKind, ResilientKind>;
TYPED_TEST_SUITE(StoreBehaviour, Kinds, KindNames);

// Thrown by test code: not a std::exception, so only a rethrow of the very object gets out.
struct Stop {};

TYPED_TEST(StoreBehaviour, MissingKeysReadAsTheFallback) {
    KeyValueStore& s = *this->store;
    EXPECT_FALSE(s.HasKey("tili"));
    EXPECT_EQ(s.GetInt("tili"), 0);
    EXPECT_EQ(s.GetInt("tili", 50), 50);
    EXPECT_EQ(s.GetString("language"), "");
    EXPECT_EQ(s.GetString("language", "Cn"), "Cn");
    // Reading with a fallback must not create the key.
    EXPECT_TRUE(s.Entries().empty());
}

TYPED_TEST(StoreBehaviour, ValuesComeBackExactly) {
    KeyValueStore& s = *this->store;
    // The two ends of the 32-bit range show any narrowing or lost sign on the way through the
    // store.
    const std::vector<int32_t> ints = {INT32_MIN, -5, 0, 1, INT32_MAX};
    // The text with a NUL is given its length, 10, because a plain literal would end after "nul".
    // The last one, at 100000 bytes, is larger than SQLite's largest page of 65536, so it cannot
    // fit in a single page.
    const std::vector<std::string> texts = {"",
                                            "Cn",
                                            "中文",
                                            "line\nbreak\ttab",
                                            std::string("nul\0inside", 10),
                                            std::string(100000, 'x')};
    for (size_t i = 0; i < ints.size(); ++i) s.SetInt("int" + std::to_string(i), ints[i]);
    // An empty view may carry no pointer at all; it is still an empty string, not nothing.
    s.SetString("empty view", std::string_view{});
    // All values are written before any is read back, so a write that disturbed another key would
    // show.
    for (size_t i = 0; i < texts.size(); ++i) s.SetString("text" + std::to_string(i), texts[i]);

    for (size_t i = 0; i < ints.size(); ++i) {
        // A stored 0 is a value, not a missing key: the fallback must not show through.
        EXPECT_EQ(s.GetInt("int" + std::to_string(i), 77), ints[i]) << "int" << i;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(s.GetString("text" + std::to_string(i), "fallback"), texts[i]) << "text" << i;
        EXPECT_TRUE(s.HasKey("text" + std::to_string(i)));
    }
    EXPECT_TRUE(s.HasKey("empty view"));
    EXPECT_EQ(s.GetString("empty view", "fallback"), "");
}

TYPED_TEST(StoreBehaviour, EachKeyHasTheTypeOfItsLastWrite) {
    KeyValueStore& s = *this->store;
    s.SetInt("n", 5);
    s.SetString("t", "5");
    // A getter of the wrong type gives its fallback and converts nothing: "t" holds the text "5",
    // yet GetInt returns -1. The key still counts as present.
    EXPECT_EQ(s.GetString("n", "fb"), "fb");
    EXPECT_EQ(s.GetInt("t", -1), -1);
    EXPECT_TRUE(s.HasKey("n"));
    EXPECT_TRUE(s.HasKey("t"));

    s.SetString("n", "now text");
    s.SetInt("t", 9);
    s.SetInt("t", 10);
    EXPECT_EQ(s.GetInt("n", -1), -1);
    EXPECT_EQ(s.GetString("n"), "now text");
    EXPECT_EQ(s.GetInt("t"), 10);
    EXPECT_EQ(s.GetString("t", "fb"), "fb");
    // One entry per key: the value of the earlier type must not linger beside the new one.
    EXPECT_EQ(s.Entries(), (std::vector<StoreEntry>{{"n", std::string("now text")}, {"t", 10}}));
}

TYPED_TEST(StoreBehaviour, DeleteRemovesOnlyWhatItNames) {
    KeyValueStore& s = *this->store;
    s.SetInt("a", 1);
    s.SetString("b", "two");
    s.DeleteKey("a");
    // Deleting a missing key does nothing and is no error.
    s.DeleteKey("never there");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", -1), -1);
    EXPECT_EQ(s.Entries(), (std::vector<StoreEntry>{{"b", std::string("two")}}));

    s.DeleteAll();
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_FALSE(s.HasKey("b"));
    // DeleteAll empties the store but leaves it open for writing.
    s.SetInt("c", 3);
    EXPECT_EQ(s.Entries(), (std::vector<StoreEntry>{{"c", 3}}));
}

TYPED_TEST(StoreBehaviour, EntriesAreSortedByKeyBytes) {
    KeyValueStore& s = *this->store;
    // The empty string is a valid key. First bytes decide most of the order: "B" is 0x42, "_"
    // 0x5F, "a" 0x61, and "中" starts with 0xE4, which a comparison of signed chars would put
    // first.
    const std::vector<std::string> inserted = {"b", "中", "aa", "B", "", "a\x01", "_x", "a"};
    for (size_t i = 0; i < inserted.size(); ++i) s.SetInt(inserted[i], static_cast<int32_t>(i));
    s.SetString("mixed", "text");

    std::vector<std::string> keys;
    for (const StoreEntry& e : s.Entries()) keys.push_back(e.key);
    // Plain byte order: capitals before lower case, a prefix before its extensions, UTF-8 last.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"", "B", "_x", "a", "a\x01", "aa", "b", "mixed", "中"}));
    // Text and numbers share one sorted list, and each entry keeps its own type.
    for (const StoreEntry& e : s.Entries()) {
        if (e.key == "mixed") {
            EXPECT_EQ(e.value, StoreValue(std::string("text")));
        } else {
            EXPECT_TRUE(std::holds_alternative<int32_t>(e.value)) << e.key;
        }
    }
}

TYPED_TEST(StoreBehaviour, KeysAreStoredVerbatim) {
    KeyValueStore& s = *this->store;
    // Quotes, SQL text, LIKE wildcards, parameter markers and keys that differ only in case
    // (the game keeps both "language" and "Language").
    const std::vector<std::string> keys = {"it's",
                                           "\"double\"",
                                           "100%",
                                           "%",
                                           "_",
                                           "a_c",
                                           "abc",
                                           "%s%n%d",
                                           "'; DROP TABLE kv; --",
                                           "x' OR '1'='1",
                                           "?1",
                                           ":key",
                                           "@key",
                                           "$key",
                                           "\\",
                                           "new\nline",
                                           std::string("nul\0key", 7),
                                           "  spaced  ",
                                           "language",
                                           "Language",
                                           "中文键"};
    // Types alternate by position, so neighbours differ: "language" (18) is text and "Language"
    // (19) is a number. A store that folded case would lose one of them and fail the checks below.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i % 2 == 0) {
            s.SetString(keys[i], keys[i]);
        } else {
            s.SetInt(keys[i], static_cast<int32_t>(i));
        }
    }
    // Sorted in a copy, because the position in keys still tells each key's type and value.
    // std::string compares bytes as unsigned, the same order Entries must use.
    auto sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> listed;
    for (const StoreEntry& e : s.Entries()) listed.push_back(e.key);
    EXPECT_EQ(listed, sorted);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_TRUE(s.HasKey(keys[i]));
        if (i % 2 == 0) {
            EXPECT_EQ(s.GetString(keys[i]), keys[i]);
        } else {
            EXPECT_EQ(s.GetInt(keys[i]), static_cast<int32_t>(i));
        }
    }

    // A wildcard key names itself only.
    EXPECT_FALSE(s.HasKey("1%"));
    // Taken as LIKE patterns, "%" would delete everything and "_" every key of one character, such
    // as the backslash. Of the 21 keys exactly 19 must remain.
    s.DeleteKey("%");
    s.DeleteKey("_");
    EXPECT_TRUE(s.HasKey("100%"));
    EXPECT_TRUE(s.HasKey("a_c"));
    EXPECT_TRUE(s.HasKey("abc"));
    EXPECT_EQ(s.Entries().size(), keys.size() - 2);
}

TYPED_TEST(StoreBehaviour, BatchLandsEveryWrite) {
    KeyValueStore& s = *this->store;
    s.SetInt("tili", 50);
    s.Batch([&] {
        s.SetInt("a", 1);
        s.SetString("b", "two");
        // A batch carries deletions as well as writes, here of a key that existed before it began.
        s.DeleteKey("tili");
        // Reads inside the batch see its own writes.
        EXPECT_EQ(s.GetInt("a"), 1);
        EXPECT_FALSE(s.HasKey("tili"));
    });
    EXPECT_EQ(s.Entries(), (std::vector<StoreEntry>{{"a", 1}, {"b", std::string("two")}}));
}

TYPED_TEST(StoreBehaviour, ExceptionOutOfBatchUndoesItAndIsRethrown) {
    KeyValueStore& s = *this->store;
    // Each case needs a different kind of undo: an overwritten and a new key, a change of type in
    // both directions, a removed key, and a cleared store that was written to again.
    const std::vector<std::pair<const char*, std::function<void(KeyValueStore&)>>> writes = {
        {"set",
         [](KeyValueStore& st) {
             st.SetInt("tili", 45);
             st.SetString("new", "x");
         }},
        {"retype",
         [](KeyValueStore& st) {
             st.SetString("tili", "text");
             st.SetInt("language", 1);
         }},
        {"delete", [](KeyValueStore& st) { st.DeleteKey("language"); }},
        {"delete all",
         [](KeyValueStore& st) {
             st.DeleteAll();
             st.SetInt("pd", 1);
         }},
    };
    s.SetInt("tili", 50);
    s.SetString("language", "Cn");
    const auto before = s.Entries();
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        // The init-capture gives the structured binding a name of its own, since not every
        // compiler lets a lambda capture one through a plain [&].
        EXPECT_THROW(s.Batch([&, &write = write] {
            write(s);
            throw Stop{};
        }),
                     Stop);
        // Each case must end at the same two entries, language "Cn" and tili 50, so every case
        // starts from the same state and a leftover is reported under the case that caused it.
        EXPECT_EQ(s.Entries(), before);
    }
    // Stop shows that the type gets through; this shows that the message does too. If nothing is
    // thrown, the returned text makes the comparison fail with a readable reason.
    const auto error = [&] {
        try {
            s.Batch([&] {
                s.SetInt("tili", 0);
                throw std::runtime_error("out of stamina");
            });
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("nothing thrown");
    }();
    EXPECT_EQ(error, "out of stamina");

    // The store is usable afterwards, outside any batch.
    s.SetInt("naozi", 50);
    EXPECT_EQ(s.GetInt("naozi"), 50);
    EXPECT_EQ(s.GetInt("tili"), 50);
}

TYPED_TEST(StoreBehaviour, NestedBatchJoinsTheOuterOne) {
    KeyValueStore& s = *this->store;
    s.Batch([&] {
        s.SetInt("outer", 1);
        // The end of the inner batch must not end the outer one, which goes on to write "after".
        s.Batch([&] { s.SetInt("inner", 2); });
        s.SetInt("after", 3);
    });
    EXPECT_EQ(s.Entries(), (std::vector<StoreEntry>{{"after", 3}, {"inner", 2}, {"outer", 1}}));

    // An inner failure the outer catches undoes the inner writes only.
    s.DeleteAll();
    s.Batch([&] {
        s.SetInt("outer", 1);
        EXPECT_THROW(s.Batch([&] {
            s.SetInt("inner", 2);
            // Overwrites a value the outer batch has not yet committed. The undo must bring back
            // 1, the state when the inner batch began, and neither keep 99 nor drop the key as if
            // going back to the start of the outer batch.
            s.SetInt("outer", 99);
            throw Stop{};
        }),
                     Stop);
        EXPECT_EQ(s.GetInt("outer"), 1);
        EXPECT_FALSE(s.HasKey("inner"));
        // An exception thrown by the caller's code and caught in the outer batch does not spoil
        // that batch: it still takes writes and lands them.
        s.SetInt("after", 3);
    });
    EXPECT_EQ(s.Entries(), (std::vector<StoreEntry>{{"after", 3}, {"outer", 1}}));

    // An outer failure takes the finished inner batch with it.
    s.DeleteAll();
    EXPECT_THROW(s.Batch([&] {
        s.SetInt("outer", 1);
        // This inner batch ends normally, but its write stays provisional until the outermost
        // batch is over.
        s.Batch([&] { s.SetInt("inner", 2); });
        throw Stop{};
    }),
                 Stop);
    EXPECT_TRUE(s.Entries().empty());
}

}  // namespace
