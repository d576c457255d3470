/*
 * Turns anchors, pivot, size and scale into rectangles and matrices, and turns a requested size or
 * position back into the stored fields. Nothing is cached: a size is worked out from the parent's
 * rectangle, which recurses up to the root, so a change to an ancestor shows at the next call. The
 * setters solve the getters' formulas backwards against the parent as it is at that moment.
 */
#include "platform/scene/RectTransform.h"

#include "platform/scene/Object.h"

namespace engine {

Bounds RectTransform::ParentRect() const {
    const Object* parent = owner_ ? owner_->Parent() : nullptr;
    if (!parent) return {};
    return parent->Rect().LocalRect();
}

// With anchors 0 and 1 in a parent 200 wide, a sizeDelta.x of -40 gives 160. With equal anchors
// the parent's size drops out and sizeDelta is the size.
Vec2 RectTransform::Size() const {
    const Bounds pr = ParentRect();
    return {sizeDelta.x + (anchorMax.x - anchorMin.x) * pr.w,
            sizeDelta.y + (anchorMax.y - anchorMin.y) * pr.h};
}

void RectTransform::SetSize(Vec2 size) {
    const Bounds pr = ParentRect();
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * pr.w,
                 size.y - (anchorMax.y - anchorMin.y) * pr.h};
}

Bounds RectTransform::LocalRect() const {
    const Vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
    const Bounds pr = ParentRect();
    const Vec2 lo{pr.x + anchorMin.x * pr.w, pr.y + anchorMin.y * pr.h};
    const Vec2 hi{pr.x + anchorMax.x * pr.w, pr.y + anchorMax.y * pr.h};
    // The pivot sits at the same fraction of the anchor box as of the object itself.
    return {Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)};
}

Vec2 RectTransform::LocalPosition() const { return AnchorReference() + anchoredPosition; }

void RectTransform::SetLocalPosition(Vec2 p) { anchoredPosition = p - AnchorReference(); }

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    const Bounds pr = ParentRect();
    const Vec2 lo{pr.x + anchorMin.x * pr.w + offsetMin.x, pr.y + anchorMin.y * pr.h + offsetMin.y};
    const Vec2 hi{pr.x + anchorMax.x * pr.w + offsetMax.x, pr.y + anchorMax.y * pr.h + offsetMax.y};
    SetSize({hi.x - lo.x, hi.y - lo.y});
    SetLocalPosition({Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)});
}

// Scale applies first, then rotation, then the move, so the object turns about its pivot.
// localScale.z plays no part.
Affine RectTransform::LocalToParent() const {
    return Affine::Translate(LocalPosition()) * Affine::Rotate(rotation) *
           Affine::Scale({localScale.x, localScale.y});
}

Affine RectTransform::LocalToWorld() const {
    Affine m = LocalToParent();
    for (const Object* p = owner_ ? owner_->Parent() : nullptr; p; p = p->Parent())
        m = p->Rect().LocalToParent() * m;
    return m;
}

void RectTransform::SetWorldPosition(Vec2 world) {
    const Object* parent = owner_ ? owner_->Parent() : nullptr;
    const Vec2 local = parent ? parent->Rect().WorldToLocal().Apply(world) : world;
    SetLocalPosition(local);
}

void RectTransform::WorldCorners(Vec2 out[4]) const {
    const Bounds r = LocalRect();
    const Affine m = LocalToWorld();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.Top()});
    out[2] = m.Apply({r.Right(), r.Top()});
    out[3] = m.Apply({r.Right(), r.y});
}

// The upright box around the four corners: an unscaled 100 by 100 square turned by 45 degrees
// gives about 141 each way.
Bounds RectTransform::WorldBounds() const {
    Vec2 c[4];
    WorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
