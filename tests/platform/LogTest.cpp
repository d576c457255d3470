#include <gtest/gtest.h>

#include <string>

#include "platform/services/Log.h"

namespace {

using engine::Log;
using engine::LogLevel;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::Clear();
    }
    void TearDown() override { Log::Clear(); }
};

// A long session must not grow the record without end, and what went wrong must outlive the
// chatter around it.
TEST_F(LogTest, ALongSessionKeepsABoundedRecordWithItsWarningsAndErrors) {
    Log::Error("store: the first write failed");
    Log::Warning("a picture is missing");
    for (std::size_t i = 0; i < 3 * Log::kKeptLines; ++i) Log::Debug("drag " + std::to_string(i));
    Log::Info("last");

    const auto& lines = Log::Lines();
    ASSERT_LE(lines.size(), Log::kKeptLines);
    EXPECT_EQ(lines.size() + Log::Dropped(), 3 * Log::kKeptLines + 3);
    EXPECT_EQ(lines[0].text, "store: the first write failed");
    EXPECT_EQ(lines[1].text, "a picture is missing");
    EXPECT_EQ(lines.back().text, "last");
    // What is kept of the chatter is the newest, still in order.
    EXPECT_EQ(lines[lines.size() - 2].text, "drag " + std::to_string(3 * Log::kKeptLines - 1));
    EXPECT_EQ(lines[2].level, LogLevel::Debug);
    EXPECT_LT(std::stoul(lines[2].text.substr(5)), std::stoul(lines[3].text.substr(5)));
}

TEST_F(LogTest, ErrorsAloneAreBoundedTooOldestFirst) {
    for (std::size_t i = 0; i <= Log::kKeptLines; ++i) Log::Error("e" + std::to_string(i));
    const auto& lines = Log::Lines();
    ASSERT_LE(lines.size(), Log::kKeptLines);
    EXPECT_EQ(lines.back().text, "e" + std::to_string(Log::kKeptLines));
    EXPECT_EQ(lines.size() + Log::Dropped(), Log::kKeptLines + 1);
    Log::Clear();
    EXPECT_EQ(Log::Dropped(), 0u);
}

}  // namespace
