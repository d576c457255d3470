#pragma once
// The automation script: one command a line, run against a headless game.
//
//   frames N | wait S | click PATH | tap X Y | touch down|move|up ID X Y | key back
//   host METHOD [TEXT] | screenshot FILE | present | dump FILE
//
// Coordinates are canvas units with the origin at the canvas's bottom-left. A failing
// command ends the script with "script:LINE: message".
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace engine {
class Runtime;
}

namespace casebook {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptHooks {
    std::function<void(const std::filesystem::path&)> screenshot;
    // Draws the current frame as a window would show it, writing nothing (start-up timing).
    std::function<void()> present;
    std::function<void(const std::filesystem::path&)> dump;
};

class ScriptRunner {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr float kFrame = 1.f / kFramesPerSecond;

    ScriptRunner(engine::Runtime& runtime, ScriptHooks hooks) : rt_(runtime), hooks_(std::move(hooks)) {}

    // Runs every line; throws ScriptError("script:LINE: message") at the first failure.
    void RunFile(const std::filesystem::path& file);
    void RunText(const std::string& text, const std::string& name = "script");
    // One command, without the line prefix on errors.
    void Run(const std::string& line);

private:
    void Frames(int n);
    engine::Runtime& rt_;
    ScriptHooks hooks_;
};

}  // namespace casebook
