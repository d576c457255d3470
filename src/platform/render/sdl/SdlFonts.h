#pragma once
// Glyph measuring and rasterising with SDL_ttf, one CJK font in every pixel size asked for.
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/render/Painter.h"

namespace engine {

class SdlFonts : public FontMetrics {
public:
    // Throws std::runtime_error naming the file when it cannot be opened.
    explicit SdlFonts(std::filesystem::path file);
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    float Measure(std::string_view utf8, float fontSize) override;
    float LineHeight(float fontSize) override;
    // The font for drawing at a pixel size. The pointer is good until the next call: it is
    // one font resized as asked.
    TTF_Font* At(int pixelSize);
    // A system font to use when the asset folder carries none.
    static std::filesystem::path FindFallback();

private:
    // Measuring and drawing each go through one open font whose size changes as asked:
    // opening a CJK face reads megabytes and keeps about two, and the labels of a scene come
    // in a score of sizes. Two, so that laying out a label and drawing it do not resize one
    // font back and forth (a resize empties its glyph cache).
    TTF_Font* MeasuringAt(int pixelSize);
    TTF_Font* Sized(TTF_Font*& font, int& size, int pixelSize);
    std::filesystem::path file_;
    long faceIndex_ = 0;
    TTF_Font* measuring_ = nullptr;
    int measuringSize_ = 0;
    TTF_Font* drawing_ = nullptr;
    int drawingSize_ = 0;
    std::map<std::pair<std::string, int>, float> widths_;
    std::map<int, float> lineSkips_;
};

}  // namespace engine
