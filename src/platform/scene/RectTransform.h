#pragma once
// Placement of an object in its parent's rectangle, as UI layouts are usually authored:
// anchors (fractions of the parent's rectangle), a pivot (fraction of the object's own
// rectangle), a position of the pivot relative to the anchors, a size, a scale and a rotation
// about z. Local coordinates have y growing upwards; "local position" is the pivot's position
// relative to the parent's pivot, in the parent's units.
#include "platform/base/Math.h"

namespace engine {

class Object;

class RectTransform {
public:
    explicit RectTransform(Object* owner) : owner_(owner) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    float rotation = 0;  // degrees, counter-clockwise about z

    // The object's rectangle in its own local space (the pivot at the origin).
    Bounds LocalRect() const;
    Vec2 Size() const;
    void SetSize(Vec2 size);  // keeps the anchors, changes sizeDelta

    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 p);
    void SetLocalX(float x) { SetLocalPosition({x, LocalPosition().y}); }
    void SetLocalY(float y) { SetLocalPosition({LocalPosition().x, y}); }

    // Insets from the anchor box, as stretched widgets are authored: offsetMin is the
    // bottom-left corner relative to anchorMin, offsetMax the top-right relative to anchorMax.
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    Affine LocalToParent() const;
    Affine LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }

    Vec2 WorldPosition() const { return LocalToWorld().Apply({0, 0}); }
    void SetWorldPosition(Vec2 world);
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(Vec2 out[4]) const;
    Bounds WorldBounds() const;

private:
    Bounds ParentRect() const;
    Vec2 AnchorReference() const;  // where anchoredPosition (0,0) puts the pivot, in parent space
    Object* owner_;
};

}  // namespace engine
