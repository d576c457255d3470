// The browser copies the store's file out to IndexedDB when told a write was committed: a
// notice must come after every write that landed, find it on disk, and never come for a
// batch that is still open or that failed.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/store/CommitHookStore.h"
#include "platform/store/SqliteStore.h"
#include "store/StoreTestSupport.h"

namespace {

using engine::CommitHookStore;
using engine::KeyValueStore;

struct Fixture {
    storetest::TempDir dir;
    std::vector<std::string> seen;  // what a second reader of the file found at each notice
    std::unique_ptr<CommitHookStore> store;
    Fixture() {
        engine::Log::SetConsole(false);
        const auto file = dir.Path() / "store.db";
        store = std::make_unique<CommitHookStore>(engine::SqliteStore::Open(file), [this, file] {
            auto reader = engine::SqliteStore::Open(file);
            std::string state;
            for (const auto& e : reader->Entries())
                state += e.key + "=" + (std::holds_alternative<int32_t>(e.value) ? std::to_string(std::get<int32_t>(e.value))
                                                                                : std::get<std::string>(e.value)) + ";";
            seen.push_back(state);
        });
    }
};

TEST(CommitHookStore, EachLoneWriteIsOnDiskWhenItsNoticeComes) {
    Fixture f;
    KeyValueStore& s = *f.store;
    s.SetInt("tili", 5);
    s.SetString("name", "Su");
    s.DeleteKey("tili");
    s.DeleteKey("missing");
    s.DeleteAll();
    EXPECT_EQ(f.seen, (std::vector<std::string>{"tili=5;", "name=Su;tili=5;", "name=Su;", "name=Su;", ""}));
    EXPECT_EQ(s.GetString("name", "gone"), "gone");
}

TEST(CommitHookStore, ABatchTellsOnceWhenItLandsNestedOrNot) {
    Fixture f;
    KeyValueStore& s = *f.store;
    s.Batch([&] {
        s.SetInt("a", 1);
        s.Batch([&] { s.SetInt("b", 2); });
        s.SetInt("c", 3);
        EXPECT_TRUE(f.seen.empty()) << "told while the batch was open";
    });
    EXPECT_EQ(f.seen, (std::vector<std::string>{"a=1;b=2;c=3;"}));
}

TEST(CommitHookStore, AFailedBatchTellsNobodyAndTheNextWriteStillTells) {
    Fixture f;
    KeyValueStore& s = *f.store;
    EXPECT_THROW(s.Batch([&] {
        s.SetInt("a", 1);
        throw std::runtime_error("cut off");
    }),
                 std::runtime_error);
    EXPECT_TRUE(f.seen.empty());
    // An inner failure that the outer batch catches: the outer batch lands and tells once.
    s.Batch([&] {
        s.SetInt("b", 2);
        try {
            s.Batch([&] {
                s.SetInt("c", 3);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
    });
    s.SetInt("d", 4);
    EXPECT_EQ(f.seen, (std::vector<std::string>{"b=2;", "b=2;d=4;"}));
}

}  // namespace
