#include "platform/render/sdl/SdlPainter.h"

#include <SDL_image.h>

#include <cmath>

#include "platform/services/Log.h"

namespace engine {

namespace {
constexpr std::size_t kMaxTextTextures = 600;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, int width, int height, SdlFonts& fonts)
    : renderer_(renderer), width_(width), height_(height), fonts_(fonts) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() {
    for (auto& [file, t] : sprites_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [key, t] : textOrder_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

void SdlPainter::Clear(Color c) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlPainter::SetClip(const std::optional<Rect>& r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(r->x)), x1 = static_cast<int>(std::ceil(r->Right()));
    const int y0 = static_cast<int>(std::floor(height_ - r->Top())), y1 = static_cast<int>(std::ceil(height_ - r->y));
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (clip.w == 0 || clip.h == 0) clip = {-2, -2, 1, 1};  // nothing shows, but SDL needs a rect
    SDL_RenderSetClipRect(renderer_, &clip);
}

SDL_Texture* SdlPainter::SpriteTexture(const Sprite& s) {
    const std::string key = s.file.string();
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    SDL_Texture* t = IMG_LoadTexture(renderer_, key.c_str());
    if (!t) Log::Error(key + ": cannot load the picture (" + IMG_GetError() + ")");
    else SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    sprites_[key] = t;
    return t;
}

void SdlPainter::DrawTriangles(const Sprite* sprite, std::span<const Vertex> vertices, std::span<const int> indices) {
    SDL_Texture* tex = sprite ? SpriteTexture(*sprite) : nullptr;
    if (sprite && !tex) return;
    scratch_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        scratch_[i].position = {v.position.x, static_cast<float>(height_) - v.position.y};
        scratch_[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        scratch_[i].tex_coord = {v.uv.x, 1.f - v.uv.y};
    }
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(scratch_.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

SdlPainter::TextTexture SdlPainter::LineTexture(const std::string& text, int pixelSize) {
    TextKey key{text, pixelSize};
    if (auto it = texts_.find(key); it != texts_.end()) {
        textOrder_.splice(textOrder_.end(), textOrder_, it->second);
        return it->second->second;
    }
    TextTexture out;
    SDL_Surface* s = TTF_RenderUTF8_Blended(fonts_.At(pixelSize), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
        out.texture = SDL_CreateTextureFromSurface(renderer_, s);
        out.w = s->w, out.h = s->h;
        SDL_FreeSurface(s);
        if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    }
    while (textOrder_.size() >= kMaxTextTextures) {
        auto& old = textOrder_.front();
        if (old.second.texture) SDL_DestroyTexture(old.second.texture);
        texts_.erase(old.first);
        textOrder_.pop_front();
    }
    textOrder_.emplace_back(key, out);
    texts_[key] = std::prev(textOrder_.end());
    return out;
}

void SdlPainter::DrawText(const TextDrawing& d) {
    // Glyphs are rasterised at the size they cover on screen, so text stays sharp at any scale.
    const float scale = d.localToWorld.AxisScale().y;
    const int px = std::max(1, static_cast<int>(std::lround(d.fontSize * scale)));
    const float unitsPerPixel = d.fontSize / static_cast<float>(px);
    for (const TextLineDrawing& line : d.lines) {
        const TextTexture t = LineTexture(line.text, px);
        if (!t.texture) continue;
        const float w = static_cast<float>(t.w) * unitsPerPixel, h = static_cast<float>(t.h) * unitsPerPixel;
        const Vec2 tl = line.origin;
        const Vertex v[4] = {
            {d.localToWorld.Apply({tl.x, tl.y - h}), d.color, {0, 0}},
            {d.localToWorld.Apply({tl.x, tl.y}), d.color, {0, 1}},
            {d.localToWorld.Apply({tl.x + w, tl.y}), d.color, {1, 1}},
            {d.localToWorld.Apply({tl.x + w, tl.y - h}), d.color, {1, 0}},
        };
        SDL_Vertex sv[4];
        for (int i = 0; i < 4; ++i) {
            sv[i].position = {v[i].position.x, static_cast<float>(height_) - v[i].position.y};
            sv[i].color = {ToByte(d.color.r), ToByte(d.color.g), ToByte(d.color.b), ToByte(d.color.a)};
            sv[i].tex_coord = {v[i].uv.x, 1.f - v[i].uv.y};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, t.texture, sv, 4, idx, 6);
    }
}

}  // namespace engine
