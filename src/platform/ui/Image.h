#pragma once
// A sprite (or a flat colour) drawn in the rectangle: stretched, sliced along the sprite's
// borders, or filled part-way (horizontally, vertically or radially, as progress rings are).
#include "platform/assets/Resources.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;

    void SetSprite(SpritePtr s) { sprite = std::move(s); }
    void Draw(Painter& painter, float alpha) override;

private:
    void DrawSimple(Painter& p, const Bounds& r, const Color& c);
    void DrawSliced(Painter& p, const Bounds& r, const Color& c);
    void DrawFilled(Painter& p, const Bounds& r, const Color& c);
};

}  // namespace engine
