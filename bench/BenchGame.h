#pragma once
// The game as the program runs it, inside a benchmark: every component class registered,
// the real scene from an asset folder, fonts, a software frame of the given size to draw
// into, and the automation commands to drive it. One at a time per process.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Runtime.h"
#include "platform/render/sdl/SdlFonts.h"
#include "platform/render/sdl/SdlTargets.h"
#include "platform/store/KeyValueStore.h"

namespace benchgame {

struct Options {
    std::filesystem::path assets;  // default: the build's asset folder
    int width = 1080, height = 2340;
    bool host = true;  // the desktop host, as the program runs by default
    // Default: an in-memory store. The saving benchmark gives a real one.
    std::unique_ptr<engine::KeyValueStore> store;
};

class Game {
public:
    explicit Game(Options options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Runtime& Rt() { return *rt_; }
    engine::SoftwareTarget& Target() { return *target_; }
    engine::SdlPainter& Painter() { return target_->Painter(); }

    // Loads "Main" and runs the first frame, as the program does.
    void Start();
    // One automation command ("click PATH", "wait 2", "touch down 0 320 600"...); a failing
    // command throws with its message.
    void Run(const std::string& command);
    void Frame();
    // Lays out and draws the current frame into the software frame (no present).
    void Draw();
    // Draws and presents, as a window would.
    void Present();
    // Start(), the intro waited out: the start menu.
    void ToStartMenu();
    // From the start menu into the game screen on the saved question, its cards closed.
    void ToGameScreen();

    static std::filesystem::path BuildAssets();

private:
    std::unique_ptr<engine::SdlLibraries> sdl_;
    std::unique_ptr<engine::SdlFonts> fonts_;
    std::unique_ptr<engine::Runtime> rt_;
    std::unique_ptr<engine::SoftwareTarget> target_;
};

}  // namespace benchgame
