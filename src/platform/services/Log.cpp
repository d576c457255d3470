/*
 * Keeps log lines in one process-wide state and passes them on to an spdlog console logger on
 * stderr. The level helpers all go through Write, which records the line, trims the record when it
 * is over its bound, and only then decides whether the console gets it. Console settings therefore
 * never affect what Lines returns.
 */
#include "platform/services/Log.h"

#include <algorithm>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    std::size_t dropped = 0;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Debug;
    std::shared_ptr<spdlog::logger> logger = spdlog::stderr_color_mt("casebook");
    LogState() {
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // spdlog starts at info level, which would swallow debug lines; filtering is left to
        // consoleLevel.
        logger->set_level(spdlog::level::debug);
    }
};

LogState& State() {
    // Built on first use, so logging works even from another file's static initialisers.
    static LogState state;
    return state;
}

// Halves the record, oldest first: chatter before warnings and errors, so that a long
// session keeps what went wrong.
void Trim(LogState& s) {
    // Write calls this only above kKeptLines, so the unsigned subtraction cannot wrap. At 50001
    // lines the excess is 50001 - 25000 = 25001.
    std::size_t excess = s.lines.size() - Log::kKeptLines / 2;
    const auto before = s.lines.size();
    std::erase_if(s.lines, [&](const LogLine& line) {
        if (excess == 0 || line.level >= LogLevel::Warning) return false;
        --excess;
        return true;
    });
    // Reached with excess left only when no debug or info lines remain; the oldest warnings and
    // errors then make up the rest.
    if (excess > 0) s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(excess));
    s.dropped += before - s.lines.size();
}

}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    s.lines.push_back({level, std::string(text)});
    if (s.lines.size() > kKeptLines) Trim(s);
    if (!s.console || level < s.consoleLevel) return;
    // The text goes in as an argument, not as the format, so braces in a message are printed as
    // they are.
    switch (level) {
        case LogLevel::Debug: s.logger->debug("{}", text); break;
        case LogLevel::Info: s.logger->info("{}", text); break;
        case LogLevel::Warning: s.logger->warn("{}", text); break;
        case LogLevel::Error: s.logger->error("{}", text); break;
    }
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }
std::size_t Log::Dropped() { return State().dropped; }
void Log::Clear() {
    State().lines.clear();
    State().dropped = 0;
}
void Log::SetConsole(bool enabled) { State().console = enabled; }
void Log::SetConsoleLevel(LogLevel minimum) {
    // Choosing a level also ends quiet mode.
    State().console = true;
    State().consoleLevel = minimum;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace engine
