/*
 * Stacks the active children from the top down, with y as the running depth below the parent's top
 * edge, and can then fit the parent's height to the result.
 */
#include "platform/ui/VerticalLayout.h"

#include "platform/scene/Object.h"

namespace engine {

void VerticalLayout::Arrange() {
    Object* self = GetObject();
    float y = paddingTop;
    bool first = true;
    const float width = Rect().Size().x - paddingLeft - paddingRight;
    for (std::size_t i = 0; i < self->ChildCount(); ++i) {
        Object* ch = self->Child(i);
        if (!ch->ActiveSelf() || ch->PendingDestroy()) continue;
        RectTransform& r = ch->Rect();
        Vec2 size = r.Size();
        if (stretchChildWidth) size.x = width;
        if (!first) y += spacing;
        first = false;
        // Children are pinned to the top edge so that later ones follow earlier ones.
        r.anchorMin = r.anchorMax = {0.5f, 1};
        r.sizeDelta = size;
        const float h = size.y * r.localScale.y;
        const float x = (paddingLeft - paddingRight) / 2 + (r.pivot.x - 0.5f) * size.x * r.localScale.x;
        // Depth grows downwards but positions grow upwards, hence the minus. With paddingTop 10,
        // spacing 5 and two unscaled children 40 high with pivot 0.5, they land at -30 and -75.
        r.anchoredPosition = {x, -(y + (1 - r.pivot.y) * h)};
        y += h;
    }
    y += paddingBottom;
    if (fitContentHeight) Rect().SetSize({Rect().Size().x, y});
}

}  // namespace engine
