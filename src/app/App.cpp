#include "app/App.h"

#include <SDL.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <random>

#include "app/Dump.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/Setup.h"
#include "platform/Runtime.h"
#include "platform/host/DesktopHost.h"
#include "platform/input/SdlInput.h"
#include "platform/render/sdl/SdlTargets.h"
#include "platform/assets/LoadError.h"
#include "platform/services/Log.h"
#include "platform/services/SdlAudio.h"
#include "platform/store/ResilientStore.h"

#ifndef CASEBOOK_VERSION
#define CASEBOOK_VERSION "0"
#endif
#ifndef CASEBOOK_INSTALLED_ASSETS
#define CASEBOOK_INSTALLED_ASSETS "/usr/share/casebook/assets"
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

fs::path FindAssets(const Options& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    for (const fs::path& p : {ExecutableDir() / "assets", fs::path(CASEBOOK_INSTALLED_ASSETS)})
        if (fs::is_regular_file(p / "Scenes" / "Main.scene.json")) return p;
    return ExecutableDir() / "assets";
}

fs::path FindDataDir(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    char* pref = SDL_GetPrefPath("Casebook", "Casebook");
    fs::path p = pref ? fs::path(pref) : fs::current_path() / "casebook-data";
    SDL_free(pref);
    return p;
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
    // A data folder that cannot be written does not stop the game: it plays on and saves when it can.
    rt.SetStore(engine::ResilientStore::Open(dataDir / "store.db"));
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
    hooks.screenshot = [&](const fs::path& file) {
        if (!target) target = std::make_unique<engine::SoftwareTarget>(o.screenWidth, o.screenHeight, fonts);
        target->Screenshot(rt, file);
    };
    hooks.dump = [&](const fs::path& file) { WriteDump(rt, file); };
    rt.LoadSceneNow("Main");
    int status = 0;
    try {
        ScriptRunner runner(rt, hooks);
        if (!o.script.empty()) runner.RunFile(o.script);
    } catch (const ScriptError& e) {
        std::cerr << e.what() << "\n";
        status = 2;
    }
    if (!o.dump.empty()) WriteDump(rt, o.dump);
    rt.SetFonts(nullptr);
    return status;
}

int RunWindow(engine::Runtime& rt, const Options& o) {
    engine::SdlLibraries sdl(true);
    engine::SdlFonts fonts(FontFile(rt));
    rt.SetFonts(&fonts);
    engine::Window window("Casebook", o.screenWidth, o.screenHeight, o.fullscreen, fonts);
    window.SetIcon(rt.GetResources().ResourcesDir() / "Texture" / "icon.png");
    engine::Log::Info(std::string("drawing with ") + window.RendererName());
    try {
        rt.SetAudio(std::make_unique<engine::SdlAudio>());
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("no sound: ") + e.what());
    }
    rt.GetSystem().SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    engine::SdlInput input(rt.GetInput(), o.screenHeight);
    rt.LoadSceneNow("Main");
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!rt.GetSystem().QuitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!input.Handle(e)) rt.GetSystem().Quit();
        const auto now = clock::now();
        // A stall (a dragged window, a breakpoint) must not jump the game ahead.
        const float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
        input.Tick(rt.GetClock().Time() + dt);
        rt.Frame(dt);
        window.Present(rt);
    }
    rt.SetAudio(std::make_unique<engine::SilentAudio>());
    rt.SetFonts(nullptr);
    return 0;
}

}  // namespace

int RunCasebook(int argc, char** argv, const std::function<void()>& extraRegistration) {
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
    if (o.headless) engine::Log::SetConsole(false);
    try {
        RegisterAllComponents();
        if (extraRegistration) extraRegistration();
        engine::Runtime rt(FindAssets(o));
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
