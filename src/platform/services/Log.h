#pragma once
// The engine's debug and error log. Lines go to the console through spdlog and are kept in
// order in memory, so that automation and tests can read exactly what the game wrote. The
// record is bounded: a long session (a drag logs every frame) would otherwise grow without
// end, so past kKeptLines the oldest debug and info lines go first; warnings and errors are
// dropped only when they alone fill the record.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static constexpr std::size_t kKeptLines = 50000;

    // Lines written since start (or since the last Clear), oldest first, at most kKeptLines.
    static const std::vector<LogLine>& Lines();
    // Lines left out of Lines() to keep the record bounded, since start or the last Clear.
    static std::size_t Dropped();
    static void Clear();
    // Quiet mode keeps the record but stops console output (tests).
    static void SetConsole(bool enabled);
    // Console output of this level and above only; the record keeps every line.
    static void SetConsoleLevel(LogLevel minimum);

    static const char* LevelName(LogLevel level);
};

}  // namespace engine
