/*
 * Walks the object tree depth first for layout, drawing and hit testing. Inactive objects and
 * those pending destruction are left out with everything below them. Layout goes children first,
 * drawing goes parent first and hands opacity and clip down, and the raycast searches in the
 * reverse of drawing order so that the topmost hit wins.
 */
#include "platform/ui/UiTree.h"

#include <optional>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayout.h"
#include "platform/ui/VisibilityGroup.h"

namespace engine {

namespace {

bool Visible(const Object& o) { return o.ActiveSelf() && !o.PendingDestroy(); }

void Layout(Object& o, LayoutScope scope) {
    if (!Visible(o)) return;
    if (scope == LayoutScope::Shown)
        for (const auto& c : o.Components())
            if (auto* g = dynamic_cast<VisibilityGroup*>(c.get()); g && c->Enabled() && g->alpha <= 0) return;
    // Children come first because a parent's Arrange reads their sizes, which a label with
    // autoHeight changes in Rebuild.
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Layout(*o.Child(i), scope);
    for (const auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        if (auto* t = dynamic_cast<Text*>(c.get())) t->Rebuild();
        else if (auto* l = dynamic_cast<VerticalLayout*>(c.get())) l->Arrange();
    }
}

void Draw(Object& o, Painter& p, float alpha, std::optional<Bounds> clip) {
    if (!Visible(o)) return;
    const Mask* mask = nullptr;
    // Groups and masks are gathered before anything is drawn, so their place in the component list
    // does not matter to the graphics. Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
    for (const auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        if (auto* g = dynamic_cast<VisibilityGroup*>(c.get())) alpha *= g->alpha;
        else if (auto* m = dynamic_cast<Mask*>(c.get())) mask = m;
    }
    if (alpha <= 0) return;
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->Enabled() || (mask && !mask->showMaskGraphic)) continue;
        p.SetClip(clip);
        g->Draw(p, alpha);
    }
    // The mask narrows the clip for the children alone; the object's own graphics were drawn under
    // the clip it inherited.
    std::optional<Bounds> inner = clip;
    if (mask) {
        const Bounds bounds = o.Rect().WorldBounds();
        inner = clip ? Bounds::Intersect(*clip, bounds) : bounds;
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Draw(*o.Child(i), p, alpha, inner);
}

Object* Raycast(Object& o, Vec2 pt) {
    if (!Visible(o)) return nullptr;
    for (const auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        // Rejects the whole subtree, children included, and the search goes on with what lies
        // behind.
        if (auto* g = dynamic_cast<VisibilityGroup*>(c.get()); g && !g->blocksRaycasts) return nullptr;
        if (dynamic_cast<Mask*>(c.get()) && !o.Rect().WorldBounds().Contains(pt)) return nullptr;
    }
    // Backwards, and before the object's own graphics: later siblings are drawn over earlier ones,
    // and children over their parent.
    for (std::size_t i = o.ChildCount(); i-- > 0;)
        if (Object* hit = Raycast(*o.Child(i), pt)) return hit;
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->Enabled() && g->raycastTarget && g->HitTest(pt)) return &o;
    }
    return nullptr;
}

}  // namespace

void LayoutTree(Scene& scene, LayoutScope scope) {
    for (Object* r : scene.Roots()) Layout(*r, scope);
}

void DrawTree(Scene& scene, Painter& painter) {
    for (Object* r : scene.Roots()) Draw(*r, painter, 1.f, std::nullopt);
    painter.SetClip(std::nullopt);
}

Object* RaycastTree(Scene& scene, Vec2 screen) {
    const auto roots = scene.Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (Object* hit = Raycast(**it, screen)) return hit;
    return nullptr;
}

}  // namespace engine
