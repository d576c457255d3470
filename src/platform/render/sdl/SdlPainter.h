#pragma once
// The painter on an SDL renderer: a window's (GPU or software) or a software surface's for
// headless screenshots. Coordinates arrive with y up and are flipped here.
#include <SDL.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/Painter.h"
#include "platform/render/sdl/SdlFonts.h"

namespace engine {

class SdlPainter : public Painter {
public:
    SdlPainter(SDL_Renderer* renderer, int width, int height, SdlFonts& fonts, std::size_t spriteBudget = kSpriteBudget);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    Vec2 TargetSize() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    void SetClip(const std::optional<Bounds>& screenRect) override;
    void DrawTriangles(const Sprite* sprite, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void DrawText(const TextDrawing& text) override;

    void Clear(Color background);
    std::size_t CachedTextures() const { return sprites_.size() + texts_.size(); }
    std::size_t SpriteBytes() const { return spriteBytes_; }
    std::size_t TextBytes() const { return textBytes_; }
    // The files of the pictures held decoded now.
    std::vector<std::string> HeldPictures() const;
    // Pictures decoded so far (a picture let go and shown again is decoded again).
    std::uint64_t PicturesDecoded() const { return picturesDecoded_; }
    // Lines of text rasterised so far (a line already drawn comes from the cache).
    std::uint64_t LinesRendered() const { return linesRendered_; }
    // Bytes of decoded pictures: a screen's worth (an illustration is 16.5 MiB) and the
    // interface around it.
    static constexpr std::size_t kSpriteBudget = 48u << 20;

private:
    SDL_Texture* SpriteTexture(const Sprite& s);
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    TextTexture LineTexture(const std::string& text, int pixelSize);
    // Submits triangles, cut to the clip rectangle here rather than by SDL: SDL's software
    // renderer maps textures wrongly on triangles it has to clip.
    void Submit(SDL_Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // Axis-aligned quads of one colour (nearly all of a UI) are copied as rectangles: SDL's
    // software triangle drawing samples large pictures wrongly.
    bool CopyQuad(SDL_Texture* texture, const Vertex* q);
    std::optional<Bounds> clip_;
    std::vector<Vertex> clipped_;
    std::vector<int> clippedIndices_;

    SDL_Renderer* renderer_;
    int width_, height_;
    SdlFonts& fonts_;
    // Pictures stay loaded while they are in use: a picture that no widget holds any more
    // (the illustration of a stage left behind) goes at the next frame; past a budget the
    // ones unused longest go first, never one drawn in the frame being drawn, and always
    // before the next picture is decoded, so that the pixels held stay within the budget
    // (a whole game's illustrations and solution pictures do not fit a phone's memory).
    struct LoadedSprite {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
        std::uint64_t lastFrame = 0;
        std::weak_ptr<const Sprite> owner;  // empty for a sprite not made by Resources
    };
    // Lets go of the pictures nobody holds; then, oldest first, of as many as it takes for
    // `incoming` more bytes to fit three quarters of the budget.
    void TrimSprites(std::size_t incoming);
    SDL_Texture* Decode(const std::string& file);
    std::unordered_map<std::string, LoadedSprite> sprites_;
    std::size_t spriteBytes_ = 0;
    // Pictures without an alpha channel: drawn at full opacity they are copied, not blended.
    std::unordered_set<SDL_Texture*> opaque_;
    std::size_t spriteBudget_;
    std::uint64_t useClock_ = 0;
    std::uint64_t frame_ = 0;
    bool software_ = false;
    // Rendered lines, least recently used first; old ones are dropped past a limit.
    using TextKey = std::pair<std::string, int>;
    std::list<std::pair<TextKey, TextTexture>> textOrder_;
    std::map<TextKey, std::list<std::pair<TextKey, TextTexture>>::iterator> texts_;
    std::vector<SDL_Vertex> scratch_;
    std::uint64_t linesRendered_ = 0;
    std::size_t textBytes_ = 0;
    std::uint64_t picturesDecoded_ = 0;
};

}  // namespace engine
