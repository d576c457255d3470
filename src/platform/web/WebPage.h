#pragma once
// What the game takes from the web page it runs in: the folder its saves live in (kept in
// the browser's IndexedDB), the screen size to lay out for, opening an address in a new tab,
// and telling the page how far the game has come. Only the browser build has it.
#include <filesystem>
#include <string>

#include "platform/base/Math.h"

namespace engine {

class WebPage {
public:
    // The save folder: mounted from IndexedDB by the page before the game starts.
    static std::filesystem::path SaveDir();
    // Copies the save folder back to IndexedDB. Returns at once; the copy finishes in the
    // background, and a copy asked for while one runs follows it.
    static void PersistSaves();
    // The screen the game lays out for, in device pixels: the page's own in portrait (a
    // phone), a 9:16 portrait as tall as the page otherwise (a desktop, where the page
    // letterboxes it).
    static Vec2 ScreenSize();
    // Opens an http or https address in a new tab that cannot reach back into the game.
    static bool OpenInNewTab(const std::string& url);
    // Tells the page that a frame was drawn (the first one ends the loading screen).
    static void FrameShown(long long frame);
};

}  // namespace engine
