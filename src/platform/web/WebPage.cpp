#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The page script (casebook-pre.js) owns the IndexedDB side.
EM_JS(void, cb_persist_saves, (), { Module.casebookPersist(); });

EM_JS(double, cb_page_width, (), { return window.innerWidth * (window.devicePixelRatio || 1); });
EM_JS(double, cb_page_height, (), { return window.innerHeight * (window.devicePixelRatio || 1); });

EM_JS(int, cb_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    // With noopener the browser hands back no window even when the tab opened.
    return 1;
});

EM_JS(void, cb_frame_shown, (double frame), {
    if (Module.casebookFrameShown) Module.casebookFrameShown(frame);
});

}  // namespace

std::filesystem::path WebPage::SaveDir() { return "/save"; }

void WebPage::PersistSaves() { cb_persist_saves(); }

Vec2 WebPage::ScreenSize() {
    double w = cb_page_width(), h = cb_page_height();
    if (!(w >= 1) || !(h >= 1)) return {1080, 1920};
    if (w > h * 9 / 16) w = h * 9 / 16;  // wider than a phone: a portrait screen, letterboxed
    // The limits of the game's --screen option.
    const auto clamp = [](double v) { return static_cast<float>(std::clamp(std::floor(v), 64.0, 8192.0)); };
    return {clamp(w), clamp(h)};
}

bool WebPage::OpenInNewTab(const std::string& url) { return cb_open_tab(url.c_str()) != 0; }

void WebPage::FrameShown(long long frame) { cb_frame_shown(static_cast<double>(frame)); }

}  // namespace engine
