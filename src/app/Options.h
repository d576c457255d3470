#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace casebook {

struct Options {
    std::filesystem::path dataDir;   // empty: the user's data folder
    std::filesystem::path assetsDir; // empty: beside the executable, then the installed folder
    int screenWidth = 1080, screenHeight = 1920;
    bool fullscreen = false;
    std::string systemLanguage;      // empty: the desktop's
    std::optional<std::uint32_t> seed;
    bool noHost = false;
    bool resetProgress = false;      // erase every saved key before the game starts
    bool headless = false;
    std::filesystem::path script;
    std::filesystem::path dump;
};

}  // namespace casebook
