/*
 * Turns triangles, pictures and text lines into SDL draw calls, flipping y from up to down on the
 * way. DrawTriangles and DrawText both end in Submit, which hands plain rectangles to CopyQuad and
 * sends what is left to SDL_RenderGeometry, cut to the current clip rectangle. Textures come from
 * two caches: pictures by file, held to a byte budget, and rendered text lines, held by count and
 * bytes. Clear has to open each frame, because it advances the frame number that tells the picture
 * cache what may be dropped.
 */
#include "platform/render/sdl/SdlPainter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"

namespace engine {

namespace {
// LineTexture makes room before it adds a line, so the list never grows beyond this number.
constexpr std::size_t kMaxTextTextures = 600;
// A line across a tall phone's screen is a few hundred kilobytes of pixels: the rendered
// lines are held to this many bytes as well as to their number.
constexpr std::size_t kTextBudget = 8u << 20;

// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 and so 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }
}  // namespace

// The renderer and the fonts are borrowed, not owned: both must outlive the painter.
SdlPainter::SdlPainter(SDL_Renderer* renderer, int width, int height, SdlFonts& fonts, std::size_t spriteBudget)
    : renderer_(renderer), width_(width), height_(height), fonts_(fonts), spriteBudget_(spriteBudget) {
    // Translucent fills in CopyQuad rely on this mode; an opaque fill switches it off for one call
    // and puts it back.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // If the query fails this stays false, and Decode goes through a converted surface, a path
    // that does not depend on the kind of renderer.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Must run while the renderer still exists, since SDL frees a renderer's textures along with it
// and these pointers would then dangle.
SdlPainter::~SdlPainter() {
    for (auto& [file, t] : sprites_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    // The list owns the line textures; texts_ holds only iterators into it.
    for (auto& [key, t] : textOrder_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

void SdlPainter::Clear(Color c) {
    // Counting up before the trim makes everything drawn in the last frame droppable again; the
    // other way round, those pictures would still count as in use.
    ++frame_;
    TrimSprites(0);
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer_);
}

// Kept in y-up coordinates and applied by Submit and CopyQuad, not by SDL. It holds for later
// draws until the next call, Clear included; an empty optional turns clipping off.
void SdlPainter::SetClip(const std::optional<Bounds>& r) { clip_ = r; }

namespace {

// Colour and uv are interpolated along with the position, so a cut triangle keeps its gradient and
// its picture stays in place.
Vertex Mix(const Vertex& a, const Vertex& b, float t) {
    return {Lerp(a.position, b.position, t), Lerp(a.color, b.color, t), Lerp(a.uv, b.uv, t)};
}

// Sutherland-Hodgman against one edge: keep where inside(v) >= 0.
template <class F>
void ClipEdge(std::vector<Vertex>& poly, F inside) {
    std::vector<Vertex> out;
    out.reserve(poly.size() + 2);
    // The modulo closes the outline by pairing the last corner with the first. A polygon emptied
    // by an earlier edge skips the loop and stays empty.
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vertex& a = poly[i];
        const Vertex& b = poly[(i + 1) % poly.size()];
        const float da = inside(a), db = inside(b);
        if (da >= 0) out.push_back(a);
        // The signs differ here, so da - db cannot be zero. With da = 3 and db = -1 the crossing
        // lies at t = 3 / 4 of the way from a to b.
        if ((da >= 0) != (db >= 0)) out.push_back(Mix(a, b, da / (da - db)));
    }
    poly.swap(out);
}

}  // namespace

// Returns true when the quad is dealt with, also when nothing of it is visible, and false when the
// caller must draw it as triangles. Both edges and uv have to be axis-aligned, since a rectangle
// copy can express neither rotation nor skew.
bool SdlPainter::CopyQuad(SDL_Texture* texture, const Vertex* q) {
    // q: bottom-left, top-left, top-right, bottom-right, as widgets emit them.
    const float eps = 0.01f;
    auto same = [&](float a, float b) { return std::abs(a - b) < eps; };
    if (!same(q[0].position.x, q[1].position.x) || !same(q[2].position.x, q[3].position.x) ||
        !same(q[0].position.y, q[3].position.y) || !same(q[1].position.y, q[2].position.y))
        return false;
    if (!same(q[0].uv.x, q[1].uv.x) || !same(q[2].uv.x, q[3].uv.x) || !same(q[0].uv.y, q[3].uv.y) || !same(q[1].uv.y, q[2].uv.y))
        return false;
    // A copy takes a single colour and alpha for the whole rectangle, so a gradient goes to the
    // triangles.
    for (int i = 1; i < 4; ++i)
        if (!(q[i].color == q[0].color)) return false;
    float x0 = q[0].position.x, x1 = q[2].position.x, y0 = q[0].position.y, y1 = q[1].position.y;
    float u0 = q[0].uv.x, u1 = q[2].uv.x, v0 = q[0].uv.y, v1 = q[1].uv.y;
    if (x1 < x0 || y1 < y0) return false;  // mirrored: leave it to the triangles
    if (clip_) {
        const Bounds c = *clip_;
        // Cuts one axis and moves the uv by the same share: 0..100 with uv 0..1, cut to 25..75,
        // gets uv 0.25..0.75. A span wholly outside comes out with its end before its start, which
        // the check after both cuts catches.
        auto cut = [](float& a0, float& a1, float& t0, float& t1, float lo, float hi) {
            const float w = a1 - a0;
            if (w <= 0) return;
            const float n0 = std::max(a0, lo), n1 = std::min(a1, hi);
            const float s0 = (n0 - a0) / w, s1 = (n1 - a0) / w;
            const float nt0 = Lerp(t0, t1, s0), nt1 = Lerp(t0, t1, s1);
            a0 = n0, a1 = n1, t0 = nt0, t1 = nt1;
        };
        cut(x0, x1, u0, u1, c.x, c.Right());
        cut(y0, y1, v0, v1, c.y, c.Top());
        if (x1 <= x0 || y1 <= y0) return true;  // nothing of it shows
    }
    const SDL_Color col{ToByte(q[0].color.r), ToByte(q[0].color.g), ToByte(q[0].color.b), ToByte(q[0].color.a)};
    // Edges snap to whole pixels, so that neighbouring pieces (the nine of a sliced panel)
    // meet without a gap or an overlap.
    const float px0 = std::round(x0), px1 = std::round(x1);
    // The flip swaps the roles of the edges: at height 1000, a quad from y 100 to 300 covers rows
    // 700 to 900, so y1 gives the upper edge.
    const float py0 = std::round(static_cast<float>(height_) - y1), py1 = std::round(static_cast<float>(height_) - y0);
    // A sliver whose edges round to the same pixel, such as 10.1 to 10.4, draws nothing and still
    // counts as handled.
    if (px1 <= px0 || py1 <= py0) return true;
    const SDL_FRect dst{px0, py0, px1 - px0, py1 - py0};
    // Opaque over anything is a plain copy: the same pixels as blending, without the
    // per-pixel blend (the software renderer's dearest step).
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &dst);
        if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // v runs upward while texture rows run downward, so v = 1 is row 0. Both ends are rounded
    // before the size is taken, and the size is at least one texel, so a very thin slice still has
    // something to sample.
    const float sx0 = u0 * tw, sx1 = u1 * tw, sy0 = (1 - v1) * th, sy1 = (1 - v0) * th;
    SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)), 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround(sx1)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(sy1)) - src.y);
    // Needs both full opacity and a picture without transparency; either one alone still has to
    // blend.
    const bool copy = col.a == 255 && opaque_.contains(texture);
    SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(texture, col.a);
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    // The texture is cached and drawn again later: left unblended, its next translucent draw would
    // overwrite what lies behind it. The colour and alpha are reset for the same reason.
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

// Rectangles are drawn at once as they are found, while the other triangles are gathered and drawn
// together at the end, so within one call those land on top of the rectangles.
void SdlPainter::Submit(SDL_Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    // Quads first: each group of six indices b, b+1, b+2, b, b+2, b+3 over four corners.
    std::vector<int> rest;
    for (std::size_t i = 0; i + 5 < indices.size(); i += 6) {
        const int b = indices[i];
        // With b = 4 the pattern is 4, 5, 6, 4, 6, 7. The range check on b + 3 comes before
        // CopyQuad is given a pointer to four vertices.
        const bool quad = indices[i + 1] == b + 1 && indices[i + 2] == b + 2 && indices[i + 3] == b && indices[i + 4] == b + 2 &&
                          indices[i + 5] == b + 3 && b >= 0 && static_cast<std::size_t>(b + 3) < vertices.size();
        if (quad && CopyQuad(texture, &vertices[static_cast<std::size_t>(b)])) continue;
        rest.insert(rest.end(), indices.begin() + static_cast<long>(i), indices.begin() + static_cast<long>(i) + 6);
    }
    // Indices beyond the last full group of six: of 9, the last 3 are one more triangle.
    for (std::size_t i = indices.size() - indices.size() % 6; i < indices.size(); ++i) rest.push_back(indices[i]);
    if (rest.empty()) return;
    std::span<const Vertex> v = vertices;
    std::span<const int> idx = rest;
    if (clip_) {
        const Bounds c = *clip_;
        clipped_.clear();
        clippedIndices_.clear();
        std::vector<Vertex> poly;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            poly = {vertices[idx[i]], vertices[idx[i + 1]], vertices[idx[i + 2]]};
            const bool inside = std::all_of(poly.begin(), poly.end(), [&](const Vertex& p) { return c.Contains(p.position); });
            // Each of the four edges can add one corner, so a triangle may leave with up to seven;
            // one wholly outside ends up with none and is skipped below.
            if (!inside) {
                ClipEdge(poly, [&](const Vertex& p) { return p.position.x - c.x; });
                ClipEdge(poly, [&](const Vertex& p) { return c.Right() - p.position.x; });
                ClipEdge(poly, [&](const Vertex& p) { return p.position.y - c.y; });
                ClipEdge(poly, [&](const Vertex& p) { return c.Top() - p.position.y; });
            }
            if (poly.size() < 3) continue;
            const int base = static_cast<int>(clipped_.size());
            clipped_.insert(clipped_.end(), poly.begin(), poly.end());
            // Splits the convex polygon into a fan around its first corner: five corners give
            // (0,1,2), (0,2,3) and (0,3,4), each shifted by base.
            for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) clippedIndices_.insert(clippedIndices_.end(), {base, base + k, base + k + 1});
        }
        v = clipped_;
        idx = clippedIndices_;
    }
    if (idx.empty()) return;
    scratch_.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Position and v are both flipped, to match SDL's origin at the top left of screen and
        // picture.
        scratch_[i].position = {v[i].position.x, static_cast<float>(height_) - v[i].position.y};
        scratch_[i].color = {ToByte(v[i].color.r), ToByte(v[i].color.g), ToByte(v[i].color.b), ToByte(v[i].color.a)};
        scratch_[i].tex_coord = {v[i].uv.x, 1.f - v[i].uv.y};
    }
    SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()), idx.data(), static_cast<int>(idx.size()));
}

// Returns the cached texture or decodes the file, and stamps it with the current frame so that
// TrimSprites spares it until the next Clear. Null means the picture could not be loaded.
SDL_Texture* SdlPainter::SpriteTexture(const Sprite& s) {
    const std::string key = s.file.string();
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUse = ++useClock_;
        it->second.lastFrame = frame_;
        // The same file under a sprite made again since: the newer one keeps it alive.
        if (it->second.owner.expired()) it->second.owner = s.weak_from_this();
        return it->second.texture;
    }
    // Room first: the picture's size is known from its header before it is decoded.
    TrimSprites(static_cast<std::size_t>(std::max(0, s.pixelWidth)) * static_cast<std::size_t>(std::max(0, s.pixelHeight)) * 4);
    SDL_Texture* t = Decode(key);
    int w = 0, h = 0;
    if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    // A failed load is stored too, as a null texture of zero bytes, so a broken file is not read
    // and logged again at every draw while its entry lasts.
    sprites_[key] = {t, bytes, ++useClock_, frame_, s.weak_from_this()};
    spriteBytes_ += bytes;
    return t;
}

SDL_Texture* SdlPainter::Decode(const std::string& file) {
    ++picturesDecoded_;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Log::Error(file + ": cannot load the picture (" + IMG_GetError() + ")");
        return nullptr;
    }
    // Every picture becomes 32-bit ARGB: SDL's software triangle drawing misreads 24-bit
    // pictures (opaque art without an alpha channel). In software the conversion writes
    // straight into the texture's pixels, so that a large picture is never held three times
    // over (decoded, converted, copied into the texture) while it loads.
    SDL_Texture* t = nullptr;
    // Read before the conversion, because the ARGB result has an alpha channel whatever the source
    // had. A palette is ruled out as its entries can carry transparency.
    const bool opaque = loaded->format->Amask == 0 && !loaded->format->palette && SDL_HasColorKey(loaded) == SDL_FALSE;
    if (software_) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, loaded->w, loaded->h);
        void* pixels = nullptr;
        int pitch = 0;
        if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
            const bool ok = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                                              SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
            SDL_UnlockTexture(t);
            if (!ok) SDL_DestroyTexture(t), t = nullptr;
        } else if (t) {
            SDL_DestroyTexture(t), t = nullptr;
        }
    }
    // Reached with a renderer that is not software, and also as a second try when creating,
    // locking or filling the streaming texture failed.
    if (!t) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        // Cleared so that the release further down does not free the surface twice.
        loaded = nullptr;
        if (argb) {
            t = SDL_CreateTextureFromSurface(renderer_, argb);
            SDL_FreeSurface(argb);
        }
    }
    if (loaded) SDL_FreeSurface(loaded);
    if (!t) Log::Error(file + ": cannot load the picture (" + SDL_GetError() + ")");
    else SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (t && opaque) opaque_.insert(t);
    return t;
}

std::vector<std::string> SdlPainter::HeldPictures() const {
    std::vector<std::string> out;
    for (const auto& [file, t] : sprites_) out.push_back(file);
    return out;
}

void SdlPainter::TrimSprites(std::size_t incoming) {
    auto drop = [&](std::unordered_map<std::string, LoadedSprite>::iterator it) {
        if (it->second.texture) {
            // The set is keyed by address, and a later texture may get the same one: a stale entry
            // would make a transparent picture be drawn without blending.
            opaque_.erase(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
        }
        spriteBytes_ -= it->second.bytes;
        return sprites_.erase(it);
    };
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // A sprite that was made by Resources and is held by no one any more.
        const auto& owner = it->second.owner;
        // An expired owner alone is not enough, as a weak_ptr that was never set reports expired
        // too. Comparing with an empty one in both directions tells them apart: only an owner that
        // once pointed at a sprite differs from it.
        const bool orphan = owner.expired() && (owner.owner_before(std::weak_ptr<const Sprite>{}) ||
                                                std::weak_ptr<const Sprite>{}.owner_before(owner));
        it = orphan ? drop(it) : std::next(it);
    }
    if (spriteBytes_ + incoming <= spriteBudget_) return;
    // Oldest first, down to three quarters of the budget, never one drawn in this frame.
    std::vector<std::pair<std::uint64_t, std::string>> byAge;
    for (const auto& [key, t] : sprites_)
        if (t.lastFrame != frame_) byAge.emplace_back(t.lastUse, key);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [use, key] : byAge) {
        // With a budget of 48 MiB the mark is 36: holding 40 with 16.5 to come exceeds 48, so
        // pictures go until at most 19.5 are held. Stopping below the budget keeps the next
        // picture from forcing another round at once.
        if (spriteBytes_ + incoming <= spriteBudget_ / 4 * 3) break;
        drop(sprites_.find(key));
    }
}

void SdlPainter::DrawTriangles(const Sprite* sprite, std::span<const Vertex> vertices, std::span<const int> indices) {
    SDL_Texture* tex = sprite ? SpriteTexture(*sprite) : nullptr;
    // A null texture means a plain colour fill to Submit, so a picture that failed to load has to
    // stop here or it would show as a solid block.
    if (sprite && !tex) return;
    Submit(tex, vertices, indices);
}

// Lines are rendered in white and tinted by vertex colour when drawn, so one texture serves a text
// and size in every colour.
SdlPainter::TextTexture SdlPainter::LineTexture(const std::string& text, int pixelSize) {
    TextKey key{text, pixelSize};
    if (auto it = texts_.find(key); it != texts_.end()) {
        // Splicing moves the node to the recently used end without invalidating the iterator kept
        // in texts_.
        textOrder_.splice(textOrder_.end(), textOrder_, it->second);
        return it->second->second;
    }
    TextTexture out;
    ++linesRendered_;
    SDL_Surface* s = TTF_RenderUTF8_Blended(fonts_.At(pixelSize), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
        out.texture = SDL_CreateTextureFromSurface(renderer_, s);
        out.w = s->w, out.h = s->h;
        SDL_FreeSurface(s);
        if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    }
    const std::size_t bytes = static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h) * 4;
    // The check for an empty list also ends the loop for a line larger than the whole budget: it
    // pushes out all the others and is still kept.
    while (!textOrder_.empty() && (textOrder_.size() >= kMaxTextTextures || textBytes_ + bytes > kTextBudget)) {
        auto& old = textOrder_.front();
        if (old.second.texture) SDL_DestroyTexture(old.second.texture);
        textBytes_ -= static_cast<std::size_t>(old.second.w) * static_cast<std::size_t>(old.second.h) * 4;
        // The key is read from the list node, so the map entry goes before the node does.
        texts_.erase(old.first);
        textOrder_.pop_front();
    }
    textOrder_.emplace_back(key, out);
    textBytes_ += bytes;
    texts_[key] = std::prev(textOrder_.end());
    return out;
}

void SdlPainter::DrawText(const TextDrawing& d) {
    // Glyphs are rasterised at the size they cover on screen, so text stays sharp at any scale.
    const float scale = d.localToWorld.AxisScale().y;
    const int px = std::max(1, static_cast<int>(std::lround(d.fontSize * scale)));
    // Undoes the rounding to whole pixels: size 20 at scale 1.5 renders at 30 pixels, and a
    // texture 90 wide becomes 60 units, which the transform turns back into 90.
    const float unitsPerPixel = d.fontSize / static_cast<float>(px);
    for (const TextLineDrawing& line : d.lines) {
        // Each line is submitted before the next is fetched, because fetching may destroy older
        // line textures.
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
        // Corners and indices follow the pattern Submit looks for, so upright text is copied as a
        // rectangle and rotated text falls to the triangles.
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        Submit(t.texture, v, idx);
    }
}

}  // namespace engine
