#include "platform/render/sdl/SdlFonts.h"

#include <cmath>
#include <stdexcept>

#include "platform/services/Log.h"

namespace engine {

namespace {
// Measuring happens at this many pixels per font unit, so that widths do not jump with
// rounding at small sizes.
constexpr int kMeasureScale = 4;
}  // namespace

SdlFonts::SdlFonts(std::filesystem::path file) : file_(std::move(file)) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    // A CJK collection holds one face per region; Simplified Chinese forms read right for
    // both of the game's languages. The face found stays open for measuring.
    constexpr int kOpenSize = 16;
    TTF_Font* first = TTF_OpenFontIndex(file_.string().c_str(), kOpenSize, 0);
    if (!first) throw std::runtime_error(file_.string() + ": cannot open the font (" + TTF_GetError() + ")");
    auto simplified = [](TTF_Font* f) {
        const char* family = TTF_FontFaceFamilyName(f);
        return family && std::string(family).find(" SC") != std::string::npos;
    };
    const long faces = TTF_FontFaces(first);
    TTF_Font* found = simplified(first) ? first : nullptr;
    if (!found) TTF_CloseFont(first);
    for (long i = 1; i < faces && !found; ++i) {
        TTF_Font* f = TTF_OpenFontIndex(file_.string().c_str(), kOpenSize, i);
        if (!f) continue;
        if (simplified(f)) {
            faceIndex_ = i;
            found = f;
        } else {
            TTF_CloseFont(f);
        }
    }
    measuring_ = found;
    if (measuring_) {
        TTF_SetFontHinting(measuring_, TTF_HINTING_LIGHT);
        measuringSize_ = kOpenSize;
    }
}

SdlFonts::~SdlFonts() {
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (measuring_) TTF_CloseFont(measuring_);
}

std::filesystem::path SdlFonts::FindFallback() {
    for (const char* p : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

TTF_Font* SdlFonts::At(int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file_.string().c_str(), pixelSize, faceIndex_);
    if (!f) throw std::runtime_error(file_.string() + ": cannot open the font (" + TTF_GetError() + ")");
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[pixelSize] = f;
    return f;
}

TTF_Font* SdlFonts::MeasuringAt(int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    if (!measuring_) {
        measuring_ = TTF_OpenFontIndex(file_.string().c_str(), pixelSize, faceIndex_);
        if (!measuring_) throw std::runtime_error(file_.string() + ": cannot open the font (" + TTF_GetError() + ")");
        TTF_SetFontHinting(measuring_, TTF_HINTING_LIGHT);
        measuringSize_ = pixelSize;
    }
    if (measuringSize_ != pixelSize) {
        if (TTF_SetFontSize(measuring_, pixelSize) != 0)
            throw std::runtime_error(file_.string() + ": cannot size the font (" + TTF_GetError() + ")");
        measuringSize_ = pixelSize;
    }
    return measuring_;
}

float SdlFonts::Measure(std::string_view utf8, float fontSize) {
    const int px = static_cast<int>(std::lround(fontSize * kMeasureScale));
    auto key = std::make_pair(std::string(utf8), px);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(MeasuringAt(px), key.first.c_str(), &w, &h) != 0) w = 0;
    const float width = static_cast<float>(w) / kMeasureScale;
    if (widths_.size() > 20000) widths_.clear();
    widths_.emplace(std::move(key), width);
    return width;
}

float SdlFonts::LineHeight(float fontSize) {
    const int px = static_cast<int>(std::lround(fontSize * kMeasureScale));
    if (auto it = lineSkips_.find(px); it != lineSkips_.end()) return it->second;
    const float skip = static_cast<float>(TTF_FontLineSkip(MeasuringAt(px))) / kMeasureScale;
    lineSkips_.emplace(px, skip);
    return skip;
}

}  // namespace engine
