#pragma once
// What the game asks of the device: its language, its screen size, opening an address
// outside the game, and quitting.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace engine {

enum class SystemLanguage { Chinese, ChineseSimplified, ChineseTraditional, English, Japanese, Russian, Other };

// Maps a BCP 47 tag ("zh", "zh-Hans", "zh-TW", "en-GB", "ja") to the device language.
SystemLanguage ParseLanguageTag(std::string_view tag);
const char* LanguageTag(SystemLanguage language);

class System {
public:
    SystemLanguage Language() const { return language_; }
    void SetLanguage(SystemLanguage l) { language_ = l; }

    // The screen size the game started with, in pixels.
    Vec2 ScreenSize() const { return screen_; }
    void SetScreenSize(Vec2 s) { screen_ = s; }

    // Only http and https addresses are handed on; anything else is refused and logged.
    bool OpenUrl(std::string_view url);
    const std::vector<std::string>& OpenedUrls() const { return opened_; }
    void SetUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

private:
    SystemLanguage language_ = SystemLanguage::English;
    Vec2 screen_{1080, 1920};
    std::vector<std::string> opened_;
    std::function<bool(const std::string&)> opener_;
    bool quit_ = false;
};

}  // namespace engine
