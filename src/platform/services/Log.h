#pragma once
// The engine's debug and error log. Lines go to the console through spdlog and are kept in
// order in memory, so that automation and tests can read exactly what the game wrote.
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

    // Lines written since start (or since the last Clear), oldest first.
    static const std::vector<LogLine>& Lines();
    static void Clear();
    // Quiet mode keeps the record but stops console output (tests).
    static void SetConsole(bool enabled);
    // Console output of this level and above only; the record keeps every line.
    static void SetConsoleLevel(LogLevel minimum);

    static const char* LevelName(LogLevel level);
};

}  // namespace engine
