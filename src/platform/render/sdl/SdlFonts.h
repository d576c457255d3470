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
    TTF_Font* At(int pixelSize);
    // A system font to use when the asset folder carries none.
    static std::filesystem::path FindFallback();

private:
    std::filesystem::path file_;
    long faceIndex_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, float> widths_;
};

}  // namespace engine
