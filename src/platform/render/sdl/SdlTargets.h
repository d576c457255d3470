#pragma once
// Where frames go: a software surface (headless screenshots) or a desktop window. Both draw
// through the same SdlPainter.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/render/sdl/SdlFonts.h"
#include "platform/render/sdl/SdlPainter.h"

namespace engine {

class Runtime;

// A window was wanted where there is no display to show it on.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts and stops the SDL libraries the engine uses (video only when a window is wanted).
class SdlLibraries {
public:
    // With video, throws NoDisplayError when SDL finds no display (it would otherwise draw
    // into an invisible one).
    explicit SdlLibraries(bool video);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

class SoftwareTarget {
public:
    SoftwareTarget(int width, int height, SdlFonts& fonts);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    // Draws the runtime's current frame and writes it as PNG; throws naming the file on failure.
    void Screenshot(Runtime& runtime, const std::filesystem::path& file);
    // Draws the runtime's current frame into the surface only.
    void Present(Runtime& runtime);
    SdlPainter& Painter() { return *painter_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPainter> painter_;
};

class Window {
public:
    // A portrait window showing a width x height screen, scaled to fit the display;
    // resizable, letterboxed. GPU renderer when there is one, software otherwise.
    Window(const std::string& title, int width, int height, bool fullscreen, SdlFonts& fonts);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Present(Runtime& runtime);
    void SetIcon(const std::filesystem::path& png);
    const char* RendererName() const { return rendererName_.c_str(); }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPainter> painter_;
    std::string rendererName_;
};

// The colour behind every frame (letterbox bars included).
inline constexpr Color kBackdrop{0.09f, 0.08f, 0.07f, 1};

}  // namespace engine
