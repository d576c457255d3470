/*
 * Starts the SDL libraries and provides two places to draw a frame: an offscreen surface that can
 * be saved as PNG, and a desktop window. SdlLibraries has to be alive before either target is made
 * and until both are gone. Each target builds a renderer and then a painter on it, and presents a
 * frame by clearing, letting the runtime draw through the painter, and presenting the renderer.
 */
#include "platform/render/sdl/SdlTargets.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "platform/Runtime.h"
#include "platform/services/Log.h"
#include "platform/ui/UiTree.h"

namespace engine {

namespace {

// SDL falls back on drivers that draw nowhere when it finds no display; a game window there
// would run unseen until killed. Those are for whoever asks for them by name.
bool Invisible(const char* driver) {
    if (!driver || (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0)) return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A substring search, since the variable may list several drivers: with "x11,dummy" the dummy
    // driver was asked for, and with the variable unset it was not.
    return !asked || !SDL_strstr(asked, driver);
}

// Adds the state of both display variables to the message, as in "DISPLAY=:0, WAYLAND_DISPLAY is
// not set"; one set to an empty string is reported as not set.
std::string NoDisplay(const std::string& why) {
    std::string where;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = SDL_getenv(var);
        where += std::string(where.empty() ? "" : ", ") + var + (v && *v ? std::string("=") + v : std::string(" is not set"));
    }
    return "cannot open a window: " + why + " (" + where + "). Run the game on a desktop, under a virtual display " +
           "(xvfb-run -a casebook), or without a window (casebook --headless --script FILE)";
}

}  // namespace

SdlLibraries::SdlLibraries(bool video) {
    const Uint32 flags = video ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0;
    if (SDL_Init(flags) != 0) {
        if (video) throw NoDisplayError(NoDisplay(std::string("no display could be opened: ") + SDL_GetError()));
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    }
    if (video && Invisible(SDL_GetCurrentVideoDriver())) {
        // Shut down by hand, because the destructor does not run for an object whose constructor
        // throws.
        SDL_Quit();
        throw NoDisplayError(NoDisplay("no display was found"));
    }
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    // IMG_Init returns the formats it has ready, so the PNG bit is tested rather than the value
    // compared with zero.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) throw std::runtime_error(std::string("SDL_image: ") + IMG_GetError());
}

SdlLibraries::~SdlLibraries() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

SoftwareTarget::SoftwareTarget(int width, int height, SdlFonts& fonts) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) + " frame: " + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    painter_ = std::make_unique<SdlPainter>(renderer_, width, height, fonts);
}

SoftwareTarget::~SoftwareTarget() {
    // The painter goes first because its textures belong to the renderer, and the renderer goes
    // before the surface it draws into.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareTarget::Present(Runtime& runtime) {
    // Clear also advances the painter's frame count and lets go of unused pictures, so it belongs
    // once at the start of a frame, before any drawing.
    painter_->Clear(kBackdrop);
    // Layout is run here ahead of the drawing; Window::Present makes no such call.
    LayoutTree(runtime.GetScene());
    runtime.Draw(*painter_);
    SDL_RenderPresent(renderer_);
}

void SoftwareTarget::Screenshot(Runtime& runtime, const std::filesystem::path& file) {
    Present(runtime);
    // An error in making the folder is not reported here: the save that follows then fails and
    // throws with the file's name.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(surface_, file.string().c_str()) != 0)
        throw std::runtime_error(file.string() + ": cannot write the screenshot (" + IMG_GetError() + ")");
}

Window::Window(const std::string& title, int width, int height, bool fullscreen, SdlFonts& fonts) {
    // Fit the portrait screen into the display, leaving room for the desktop's panels.
    int ww = width, wh = height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Shrinks but never enlarges: a 1080x1920 screen on a usable area of 1920x1040 gives f =
        // 1040 * 0.92 / 1920, about 0.498, and a window of 538x956.
        const float f = std::min({1.f, usable.w * 0.95f / width, usable.h * 0.92f / height});
        ww = std::max(160, static_cast<int>(width * f));
        wh = std::max(284, static_cast<int>(height * f));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        Log::Warning(std::string("no GPU renderer (") + SDL_GetError() + "), drawing in software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) rendererName_ = info.name;
    // The game always draws its own screen size; SDL scales it into the window with bars and
    // maps the mouse back.
    SDL_RenderSetLogicalSize(renderer_, width, height);
    // SDL reads this hint when a texture is created, so it is set before the painter can make its
    // first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    painter_ = std::make_unique<SdlPainter>(renderer_, width, height, fonts);
}

Window::~Window() {
    // The painter's textures must be destroyed while their renderer still exists.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void Window::SetIcon(const std::filesystem::path& png) {
    // A picture that cannot be loaded leaves the icon as it was, without an error. SDL keeps its
    // own copy, so the surface can be freed at once.
    if (SDL_Surface* s = IMG_Load(png.string().c_str())) {
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }
}

void Window::Present(Runtime& runtime) {
    painter_->Clear(kBackdrop);
    runtime.Draw(*painter_);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
