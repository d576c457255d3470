/*
 * Builds a triangle mesh from the object's local rectangle, carries its vertices to world space
 * and hands it to the painter in one call. Draw settles the colour and the rectangle, then picks
 * one of three builders; slicing falls back to the simple one when there is no sprite. Keeping the
 * sprite's aspect narrows only what is drawn, since touches are still tested against the full
 * rectangle.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/scene/Object.h"

namespace engine {

namespace {

struct Mesh {
    std::vector<Vertex> v;
    std::vector<int> i;
    // The corners run bottom-left, top-left, top-right, bottom-right, and both triangles share the
    // diagonal from the first to the third. Indices count from the vertices already present, so
    // quads can be appended: the second one uses 4 to 7.
    void Quad(const Affine& m, const Bounds& r, const Bounds& uv, const Color& c) {
        const int b = static_cast<int>(v.size());
        v.push_back({m.Apply({r.x, r.y}), c, {uv.x, uv.y}});
        v.push_back({m.Apply({r.x, r.Top()}), c, {uv.x, uv.Top()}});
        v.push_back({m.Apply({r.Right(), r.Top()}), c, {uv.Right(), uv.Top()}});
        v.push_back({m.Apply({r.Right(), r.y}), c, {uv.Right(), uv.y}});
        i.insert(i.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
};

}  // namespace

void Image::Draw(Painter& painter, float alpha) {
    const Color c = Tinted(alpha);
    if (c.a <= 0) return;
    Bounds r = Rect().LocalRect();
    if (preserveAspect && sprite && sprite->pixelWidth > 0 && sprite->pixelHeight > 0) {
        const float aspect = static_cast<float>(sprite->pixelWidth) / static_cast<float>(sprite->pixelHeight);
        // A square sprite in a 200 x 100 rectangle compares 2 with 1, so the width becomes 100 and
        // x moves in by 50 to keep it centred.
        if (r.w / r.h > aspect) {
            const float w = r.h * aspect;
            r = {r.x + (r.w - w) / 2, r.y, w, r.h};
        } else {
            const float h = r.w / aspect;
            r = {r.x, r.y + (r.h - h) / 2, r.w, h};
        }
    }
    switch (type) {
        case Type::Simple: DrawSimple(painter, r, c); break;
        case Type::Sliced: DrawSliced(painter, r, c); break;
        case Type::Filled: DrawFilled(painter, r, c); break;
    }
}

void Image::DrawSimple(Painter& p, const Bounds& r, const Color& c) {
    Mesh m;
    m.Quad(Rect().LocalToWorld(), r, {0, 0, 1, 1}, c);
    p.DrawTriangles(sprite.get(), m.v, m.i);
}

void Image::DrawSliced(Painter& p, const Bounds& r, const Color& c) {
    if (!sprite) return DrawSimple(p, r, c);
    const SpriteBorder& b = sprite->border;
    const Vec2 size = sprite->Size();
    // Borders keep their size unless the rectangle is too small for them.
    const float sx = (b.left + b.right) > r.w && r.w > 0 ? r.w / (b.left + b.right) : 1.f;
    // Each axis shrinks on its own. Bottom and top borders of 30 in a height of 40 are scaled by
    // 40 / 60 to 20 each, which leaves no height for the middle row.
    const float sy = (b.bottom + b.top) > r.h && r.h > 0 ? r.h / (b.bottom + b.top) : 1.f;
    const std::array<float, 4> xs{r.x, r.x + b.left * sx, r.Right() - b.right * sx, r.Right()};
    const std::array<float, 4> ys{r.y, r.y + b.bottom * sy, r.Top() - b.top * sy, r.Top()};
    // The texture is cut at the unscaled borders, so a border that had to shrink shows its whole
    // strip compressed, not cropped.
    const std::array<float, 4> us{0, b.left / size.x, 1 - b.right / size.x, 1};
    const std::array<float, 4> vs{0, b.bottom / size.y, 1 - b.top / size.y, 1};
    Mesh m;
    const Affine w = Rect().LocalToWorld();
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
            // Cells without width or height add no triangles. A sprite with no borders keeps just
            // the middle cell, which then equals a simple draw.
            if (xs[xi + 1] <= xs[xi] || ys[yi + 1] <= ys[yi]) continue;
            m.Quad(w, {xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]},
                   {us[xi], vs[yi], us[xi + 1] - us[xi], vs[yi + 1] - vs[yi]}, c);
        }
    p.DrawTriangles(sprite.get(), m.v, m.i);
}

void Image::DrawFilled(Painter& p, const Bounds& r, const Color& c) {
    const float amount = Clamp01(fillAmount);
    if (amount <= 0) return;
    const Affine w = Rect().LocalToWorld();
    Mesh m;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // The texture window shrinks along with the rectangle, so the sprite is uncovered rather
        // than squashed: a quarter filled from the right begins at u = 0.75.
        Bounds part = r, uv{0, 0, 1, 1};
        if (fillMethod == FillMethod::Horizontal) {
            part.w = r.w * amount, uv.w = amount;
            if (fillOrigin == 1) part.x = r.Right() - part.w, uv.x = 1 - amount;
        } else {
            part.h = r.h * amount, uv.h = amount;
            if (fillOrigin == 1) part.y = r.Top() - part.h, uv.y = 1 - amount;
        }
        m.Quad(w, part, uv, c);
        p.DrawTriangles(sprite.get(), m.v, m.i);
        return;
    }
    // Radial: a fan from the centre to the rectangle's edge. Its rim has a vertex where the
    // sweep starts, at every corner it passes and where it ends; the edge is straight between
    // them, so the fan covers exactly its share of the rectangle.
    if (r.w <= 0 || r.h <= 0) return;
    const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    const float startDeg[4] = {270, 0, 90, 180};  // bottom, right, top, left (counter-clockwise from +x)
    // Clamping keeps an origin outside 0 to 3 from reading beyond the table.
    const float start = startDeg[std::clamp(fillOrigin, 0, 3)];
    const float direction = fillClockwise ? -1.f : 1.f;
    const float sweep = 360.f * amount;
    constexpr float kDegrees = 180.f / 3.14159265358979f;
    // Follows a ray from the centre to whichever side it meets first. In a 200 x 100 rectangle at
    // 0 degrees tx is 100 and ty is the huge fallback, which gives the middle of the right side.
    auto rim = [&](float deg) {
        const float a = deg / kDegrees;
        const Vec2 d{std::cos(a), std::sin(a)};
        // Distance along d to the rectangle's edge.
        const float tx = d.x != 0 ? (r.w / 2) / std::abs(d.x) : 1e30f;
        const float ty = d.y != 0 ? (r.h / 2) / std::abs(d.y) : 1e30f;
        const float t = std::min(tx, ty);
        return centre + d * t;
    };
    auto uvOf = [&](Vec2 pt) { return Vec2{(pt.x - r.x) / r.w, (pt.y - r.y) / r.h}; };
    // How far along the sweep each corner lies.
    const float corner = std::atan2(r.h / 2, r.w / 2) * kDegrees;
    std::vector<float> along{0};
    for (const float at : {corner, 180 - corner, 180 + corner, 360 - corner}) {
        // Turns a corner's angle into degrees travelled from the start; the added 720 keeps the
        // value positive for fmod. In a square filled clockwise from the top, the corner at 45
        // gives (45 - 90) * -1 + 720 = 765, so 45, and the one at 315 gives 495, so 135.
        const float to = std::fmod((at - start) * direction + 720.f, 360.f);
        if (to > 0 && to < sweep) along.push_back(to);
    }
    // The corners were visited by angle, which need not be the order in which the sweep meets
    // them. The end goes in after sorting because the kept corners all lie before it.
    std::sort(along.begin(), along.end());
    along.push_back(sweep);
    m.v.push_back({w.Apply(centre), c, uvOf(centre)});
    for (std::size_t s = 0; s < along.size(); ++s) {
        const Vec2 pt = rim(start + direction * along[s]);
        m.v.push_back({w.Apply(pt), c, uvOf(pt)});
        // Vertex 0 is the centre, so rim point s has index s + 1; from the second point on, each
        // closes a triangle with the one before it.
        const int k = static_cast<int>(s) + 1;
        if (s > 0) m.i.insert(m.i.end(), {0, k - 1, k});
    }
    p.DrawTriangles(sprite.get(), m.v, m.i);
}

}  // namespace engine
