#pragma once
// The game as the program runs it, inside a benchmark: every component class registered,
// the real scene from an asset folder, fonts, a software frame of the given size to draw
// into, and the automation commands to drive it. One at a time per process.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Runtime.h"
#include "platform/render/Painter.h"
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

// Takes the draw calls and keeps nothing: the cost of the walk and of building vertices.
class SubmitOnlyPainter : public engine::Painter {
public:
    explicit SubmitOnlyPainter(engine::Vec2 size) : size_(size) {}
    engine::Vec2 TargetSize() const override { return size_; }
    void SetClip(const std::optional<engine::Bounds>&) override {}
    void DrawTriangles(const engine::Sprite*, std::span<const engine::Vertex> v, std::span<const int>) override {
        vertices += v.size();
    }
    void DrawText(const engine::TextDrawing& t) override { lines += t.lines.size(); }
    std::size_t vertices = 0, lines = 0;

private:
    engine::Vec2 size_;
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
