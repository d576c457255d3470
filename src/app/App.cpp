#include "app/App.h"

#include <SDL.h>

#include <CLI/CLI.hpp>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <thread>

#include "app/Dump.h"
#include "app/FramePacer.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/Setup.h"
#include "platform/Runtime.h"
#include "platform/host/DesktopHost.h"
#include "platform/input/SdlInput.h"
#include "platform/ui/ScrollView.h"
#include "platform/render/sdl/SdlTargets.h"
#include "platform/assets/LoadError.h"
#include "platform/services/Log.h"
#include "platform/services/SdlAudio.h"
#include "platform/store/ResilientStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/store/CommitHookStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Canvas.h"
#include "platform/web/WebPage.h"
#endif

#ifndef CASEBOOK_VERSION
#define CASEBOOK_VERSION "0"
#endif
#ifndef CASEBOOK_INSTALLED_ASSETS
#define CASEBOOK_INSTALLED_ASSETS "../share/casebook/assets"
#endif

namespace casebook {

namespace fs = std::filesystem;

namespace {

fs::path ExecutableDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path();
    char* base = SDL_GetBasePath();
    fs::path p = base ? fs::path(base) : fs::current_path();
    SDL_free(base);
    return p;
}

// Beside the program in a build folder; in an install, where the install put them relative
// to the program, so that any prefix works and the program can be run from anywhere.
fs::path FindAssets(const Options& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    const fs::path self = ExecutableDir();
    const fs::path places[] = {self / "assets", (self / CASEBOOK_INSTALLED_ASSETS).lexically_normal()};
    std::string looked;
    for (const fs::path& p : places) {
        std::error_code ec;
        if (fs::is_regular_file(p / "Scenes" / "Main.scene.json", ec)) return p;
        looked += (looked.empty() ? "" : ", ") + p.string();
    }
    throw engine::LoadError("the game's assets are not installed: no Scenes/Main.scene.json in " + looked +
                            " (give the asset folder with --assets DIR)");
}

// One folder named after the game in the user's data folder ($XDG_DATA_HOME/casebook).
fs::path UserDataDir() {
    // An empty XDG_DATA_HOME means unset; SDL would take it for the file system's root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && !*xdg)
        if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "casebook";
    char* pref = SDL_GetPrefPath("", "casebook");
    fs::path p = pref ? fs::path(pref) : fs::current_path() / "casebook-data";
    SDL_free(pref);
    return p.has_filename() ? p : p.parent_path();  // SDL ends it with a slash
}

// Earlier builds kept progress two levels down, in Casebook/Casebook beside the new folder;
// it moves over once, so that nobody loses a game in progress.
void AdoptEarlierSaves(const fs::path& dir) {
    std::error_code ec;
    const fs::path old = dir.parent_path() / "Casebook" / "Casebook";
    if (!fs::is_regular_file(old / "store.db", ec) || fs::exists(dir / "store.db", ec)) return;
    fs::create_directories(dir, ec);
    for (const auto& entry : fs::directory_iterator(old, ec)) {
        const fs::path to = dir / entry.path().filename();
        if (fs::exists(to, ec)) continue;
        fs::rename(entry.path(), to, ec);
        if (ec) engine::Log::Warning("could not move " + entry.path().string() + " to " + to.string() + ": " + ec.message());
    }
    engine::Log::Info("saved progress moved from " + old.string() + " to " + dir.string());
    if (fs::is_empty(old, ec) && fs::remove(old, ec) && fs::is_empty(old.parent_path(), ec)) fs::remove(old.parent_path(), ec);
}

fs::path FindDataDir(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    fs::path dir = UserDataDir();
    AdoptEarlierSaves(dir);
    return dir;
}

engine::SystemLanguage DesktopLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string tag = locales[0].language ? locales[0].language : "en";
        if (locales[0].country) tag += std::string("-") + locales[0].country;
        SDL_free(locales);
        return engine::ParseLanguageTag(tag);
    }
    return engine::SystemLanguage::English;
}

// Parses WxH.
bool ParseScreen(const std::string& s, int& w, int& h) {
    const auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    try {
        std::size_t a = 0, b = 0;
        w = std::stoi(s.substr(0, x), &a);
        h = std::stoi(s.substr(x + 1), &b);
        return a == x && b == s.size() - x - 1 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
    } catch (const std::exception&) {
        return false;
    }
}

void SetUpRuntime(engine::Runtime& rt, const Options& o, const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
#ifdef __EMSCRIPTEN__
    // The store's file lives in the page's memory until it is copied back to IndexedDB.
    rt.SetStore(std::make_unique<engine::CommitHookStore>(engine::SqliteStore::Open(dataDir / "store.db"),
                                                          &engine::WebPage::PersistSaves));
#else
    // A data folder that cannot be written does not stop the game: it plays on and saves when it can.
    rt.SetStore(engine::ResilientStore::Open(dataDir / "store.db"));
#endif
    if (o.resetProgress) {
        rt.GetStore().DeleteAll();
        engine::Log::Info("--reset-progress: every saved key was erased; the game starts as on a fresh install");
    }
    rt.SetAnalytics(std::make_unique<engine::Analytics>(dataDir / "analytics.jsonl"));
    if (o.noHost) rt.SetHost(std::make_unique<engine::NoHost>());
    else rt.SetHost(std::make_unique<engine::DesktopHost>());
    rt.GetSystem().SetScreenSize({static_cast<float>(o.screenWidth), static_cast<float>(o.screenHeight)});
    rt.GetSystem().SetLanguage(o.systemLanguage.empty() ? DesktopLanguage() : engine::ParseLanguageTag(o.systemLanguage));
    rt.GetRandom().Seed(o.seed.value_or(o.headless ? 0u : std::random_device{}()));
}

fs::path FontFile(engine::Runtime& rt) {
    fs::path f = rt.GetResources().FontPath();
    if (fs::is_regular_file(f)) return f;
    return engine::SdlFonts::FindFallback();
}

int RunHeadless(engine::Runtime& rt, const Options& o) {
    engine::SdlLibraries sdl(false);
    engine::SdlFonts fonts(FontFile(rt));
    rt.SetFonts(&fonts);
    std::unique_ptr<engine::SoftwareTarget> target;
    ScriptHooks hooks;
    auto targetNow = [&]() -> engine::SoftwareTarget& {
        if (!target) target = std::make_unique<engine::SoftwareTarget>(o.screenWidth, o.screenHeight, fonts);
        return *target;
    };
    hooks.screenshot = [&](const fs::path& file) { targetNow().Screenshot(rt, file); };
    hooks.present = [&] { targetNow().Present(rt); };
    hooks.dump = [&](const fs::path& file) { WriteDump(rt, file); };
    rt.LoadSceneNow("Main");
    int status = 0;
    try {
        ScriptRunner runner(rt, hooks);
        runner.RunFile(o.script);
    } catch (const ScriptError& e) {
        std::cerr << e.what() << "\n";
        status = 2;
    }
    if (!o.dump.empty()) WriteDump(rt, o.dump);
    rt.SetFonts(nullptr);
    return status;
}

// What the window's loop and the page's set up alike.
void StartSound(engine::Runtime& rt) {
    try {
        rt.SetAudio(std::make_unique<engine::SdlAudio>());
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("no sound: ") + e.what());
    }
}

void HookInput(engine::Runtime& rt, engine::SdlInput& input) {
    input.wheelScroll = [&rt](engine::Vec2 at, float notches) { return engine::ScrollView::WheelAt(rt.GetScene(), at, notches); };
}

#ifdef __EMSCRIPTEN__
// The browser owns the frame loop: it calls Step once per display frame after main has
// returned, so everything the loop needs lives on the heap for the life of the page.
struct WebLoop {
    engine::Runtime& rt;
    engine::SdlLibraries sdl{true};
    engine::SdlFonts fonts;
    engine::Window window;
    engine::SdlInput input;
    FramePacer pacer;
    double last = emscripten_get_now() / 1000;
    // When the next frame is due without input, on the page's clock: a still screen draws
    // nothing (a phone's battery), as the desktop loop sleeps.
    double due = 0;
    long long frames = 0;

    WebLoop(engine::Runtime& runtime, const Options& o)
        : rt(runtime), fonts(FontFile(rt)), window("Casebook", o.screenWidth, o.screenHeight, false, fonts),
          input(rt.GetInput(), o.screenWidth, o.screenHeight) {}

    static void Step(void* self) { static_cast<WebLoop*>(self)->Frame(); }

    void Frame() {
        try {
            SDL_Event e;
            bool woken = false;
            while (SDL_PollEvent(&e)) {
                woken = true;
                pacer.Input();
                input.Handle(e);  // a closed tab ends the page, not the loop
            }
            const double now = emscripten_get_now() / 1000;
            if (!woken && now < due) return;
            const float dt = pacer.FrameTime(now - last);
            last = now;
            input.Tick(rt.GetClock().Time() + dt);
            rt.Frame(dt);
            window.Present(rt);
            engine::WebPage::FrameShown(++frames);
            const FramePacer::Pause pause =
                pacer.After(rt.NextChange(), rt.GetClock().Time(), emscripten_get_now() / 1000 - now);
            due = pause.wakeOnInput ? now + pause.seconds : 0;
        } catch (const std::exception& e) {
            due = 0;
            engine::Log::Error(std::string("frame: ") + e.what());
        }
    }
};

// The state as the automation dump has it, for the browser test to find the controls by; the
// rects are given in canvas units, with the canvas scale and the screen size to turn them
// into pixels. The text is valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* casebook_state() {
    static std::string text;
    engine::Runtime& rt = engine::Runtime::Current();
    rt.Layout();
    nlohmann::json state = DumpState(rt);
    state["scale"] = engine::Canvas::MainScale(rt.GetScene());
    state["screen"] = {rt.ScreenSize().x, rt.ScreenSize().y};
    text = state.dump();
    return text.c_str();
}
#endif

int RunWindow(engine::Runtime& rt, const Options& o) {
#ifdef __EMSCRIPTEN__
    auto* loop = new WebLoop(rt, o);
    rt.SetFonts(&loop->fonts);
    engine::Log::Info(std::string("drawing with ") + loop->window.RendererName());
    StartSound(rt);
    rt.GetSystem().SetUrlOpener(&engine::WebPage::OpenInNewTab);
    HookInput(rt, loop->input);
    rt.GetHost().SetWakeUp([loop] { loop->due = 0; });
    rt.LoadSceneNow("Main");
    // Never returns: the browser calls the loop from here on.
    emscripten_set_main_loop_arg(&WebLoop::Step, loop, 0, 1);
    return 0;
#endif
    engine::SdlLibraries sdl(true);
    engine::SdlFonts fonts(FontFile(rt));
    rt.SetFonts(&fonts);
    engine::Window window("Casebook", o.screenWidth, o.screenHeight, o.fullscreen, fonts);
    window.SetIcon(rt.GetResources().ResourcesDir() / "Texture" / "icon.png");
    engine::Log::Info(std::string("drawing with ") + window.RendererName());
    StartSound(rt);
    rt.GetSystem().SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    engine::SdlInput input(rt.GetInput(), o.screenWidth, o.screenHeight);
    HookInput(rt, input);
    // A host message from another thread wakes a loop that sleeps until input.
    rt.GetHost().SetWakeUp([] {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
    rt.LoadSceneNow("Main");
    using clock = std::chrono::steady_clock;
    auto seconds = [](clock::duration d) { return std::chrono::duration<double>(d).count(); };
    FramePacer pacer;
    auto handle = [&](const SDL_Event& e) {
        pacer.Input();
        if (!input.Handle(e)) rt.GetSystem().Quit();
    };
    auto last = clock::now();
    while (!rt.GetSystem().QuitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        const auto start = clock::now();
        const float dt = pacer.FrameTime(seconds(start - last));
        last = start;
        input.Tick(rt.GetClock().Time() + dt);
        rt.Frame(dt);
        window.Present(rt);
        const FramePacer::Pause pause = pacer.After(rt.NextChange(), rt.GetClock().Time(), seconds(clock::now() - start));
        if (!pause.wakeOnInput) {
            std::this_thread::sleep_for(std::chrono::duration<double>(pause.seconds));
        } else if (pause.seconds >= static_cast<double>(std::numeric_limits<int>::max()) / 1000) {
            if (SDL_WaitEvent(&e)) handle(e);
        } else if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(pause.seconds * 1000)))) {
            handle(e);
        }
    }
    rt.GetHost().SetWakeUp(nullptr);
    rt.SetAudio(std::make_unique<engine::SilentAudio>());
    rt.SetFonts(nullptr);
    return 0;
}

}  // namespace

int RunCasebook(int argc, char** argv, const std::function<void()>& extraRegistration) {
#ifdef __GLIBC__
    // Decoded pictures come and go in blocks of megabytes. Left to itself glibc raises its
    // threshold for giving such blocks their own mapping once the first is freed; later
    // ones then land in the heap, whose holes are never handed back to the system.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Options o;
    CLI::App cli{"Casebook: a detective picture-puzzle game.", "casebook"};
    cli.set_version_flag("--version", std::string("casebook ") + CASEBOOK_VERSION);
    std::string screen, seed;
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved progress and analytics (default: the user's data folder)");
    cli.add_option("--assets", o.assetsDir, "Asset folder (default: beside the program, then the installed one)");
    cli.add_option("--screen", screen, "Screen size in pixels, WxH (default 1080x1920)");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the display");
    cli.add_option("--system-language", o.systemLanguage, "Device language: zh, zh-Hans, zh-Hant, en, ja, ru, ...");
    cli.add_option("--seed", seed, "Seed of the random draws");
    cli.add_flag("--no-host", o.noHost, "Run without the host activity: no ads, no rewards");
    cli.add_flag("--reset-progress", o.resetProgress,
                 "Erase all saved progress, counters and settings (every key of the store) before the game starts");
    cli.add_flag("--headless", o.headless, "No window: fixed 1/60 s frames, driven by --script");
    cli.add_option("--script", o.script, "Automation script to run (with --headless)");
    cli.add_option("--dump", o.dump, "Write the state as JSON here when the script ends");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (!screen.empty() && !ParseScreen(screen, o.screenWidth, o.screenHeight)) {
        std::cerr << "casebook: --screen is WxH in pixels, e.g. 1080x1920, not '" << screen << "'\n";
        return 1;
    }
    if (!seed.empty()) {
        try {
            o.seed = static_cast<std::uint32_t>(std::stoul(seed));
        } catch (const std::exception&) {
            std::cerr << "casebook: --seed is a whole number, not '" << seed << "'\n";
            return 1;
        }
    }
    if (!o.script.empty() && !o.headless) {
        std::cerr << "casebook: --script runs with --headless\n";
        return 1;
    }
    if (o.headless && o.script.empty()) {
        std::cerr << "casebook: --headless runs an automation script: give it --script FILE\n";
        return 1;
    }
    if (o.headless) {
        std::error_code ec;
        const bool folder = fs::is_directory(o.script, ec);
        if (folder || !std::ifstream(o.script, std::ios::binary)) {
            std::cerr << "casebook: " << o.script.string() << ": cannot read the script ("
                      << (folder ? "it is a folder" : std::strerror(errno)) << ")\n";
            return 1;
        }
    }
    // A headless run is read by a script or a person after it ends: the chatter stays in the
    // dump, while what went wrong is also said where they look first.
    if (o.headless) engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    try {
        RegisterAllComponents();
        if (extraRegistration) extraRegistration();
#ifdef __EMSCRIPTEN__
        // The page's frame loop runs after this function has returned (see WebLoop).
        if (o.dataDir.empty()) o.dataDir = engine::WebPage::SaveDir();
        const engine::Vec2 page = engine::WebPage::ScreenSize();
        if (screen.empty()) o.screenWidth = static_cast<int>(page.x), o.screenHeight = static_cast<int>(page.y);
        engine::Runtime& rt = *new engine::Runtime(FindAssets(o));
#else
        engine::Runtime rt(FindAssets(o));
#endif
        SetUpRuntime(rt, o, FindDataDir(o));
        return o.headless ? RunHeadless(rt, o) : RunWindow(rt, o);
    } catch (const engine::LoadError& e) {
        std::cerr << "casebook: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "casebook: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace casebook
