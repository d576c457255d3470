#pragma once
// A component that draws in its object's rectangle and can take touches there.
#include "platform/render/Painter.h"
#include "platform/scene/Component.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // A multiplier set by the widget that owns the graphic (a button's pressed tint), kept
    // apart from the colour so that game code can change the colour freely.
    Color tint = Color::White();

    // alpha is the product of the visibility groups above.
    virtual void Draw(Painter& painter, float alpha) = 0;
    // Whether a screen point falls on this graphic (its rectangle, by default).
    virtual bool HitTest(Vec2 screen) const;

protected:
    // The colour to draw with: the colour times the tint, its alpha times the groups' alpha.
    Color Tinted(float alpha) const {
        const Color c = color * tint;
        return {c.r, c.g, c.b, c.a * alpha};
    }
};

}  // namespace engine
