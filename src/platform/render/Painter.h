#pragma once
// What the widgets draw with. Positions are world (screen) pixels with the origin at the
// bottom-left; backends flip them for their own targets.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/base/Math.h"

namespace engine {

struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;  // 0..1 across the sprite, v growing upwards
};

struct TextLineDrawing {
    std::string text;
    Vec2 origin;  // local position of the line's top-left corner
};

struct TextDrawing {
    std::vector<TextLineDrawing> lines;
    float fontSize = 24;  // local units
    Color color;
    Affine localToWorld;
};

// Glyph measuring for layout, in the same units as the font size.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float Measure(std::string_view utf8, float fontSize) = 0;
    virtual float LineHeight(float fontSize) = 0;
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual Vec2 TargetSize() const = 0;
    // Drawing is clipped to this screen rectangle until the next call; nullopt clips nothing.
    virtual void SetClip(const std::optional<Bounds>& screenRect) = 0;
    // Triangles; sprite null draws flat colour.
    virtual void DrawTriangles(const Sprite* sprite, std::span<const Vertex> vertices, std::span<const int> indices) = 0;
    virtual void DrawText(const TextDrawing& text) = 0;
};

}  // namespace engine
