/*
 * Keeps the scroll position in a single place, the content's anchored y, and moves it through a
 * setter that clamps it to the overflow. A drag adds the finger's movement and notes its velocity;
 * after the finger lifts, Update spends that velocity frame by frame until it fades or an end is
 * reached. The wheel goes through the same setter and stops a glide.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneServices.h"
#include "platform/time/Clock.h"
#include "platform/ui/UiTree.h"

namespace engine {

void ScrollView::Awake() {
    if (!viewport) viewport = GetObject()->Find("Viewport");
    if (!content && viewport) content = viewport->Find("Content");
}

// Content of 900 in a viewport of 600 gives 300. Shorter content gives 0, never a negative number,
// which the clamp in SetScrollPosition relies on for its upper bound.
float ScrollView::MaxScroll() const {
    const Object* c = content.get();
    const Object* v = viewport.get();
    if (!c || !v) return 0;
    return std::max(0.f, c->Rect().Size().y - v->Rect().Size().y);
}

bool ScrollView::WheelAt(Scene& scene, Vec2 screen, float notches) {
    for (Object* o = RaycastTree(scene, screen); o; o = o->Parent()) {
        auto* view = o->GetComponent<ScrollView>();
        // A list that is disabled or fits its viewport is passed over, so the wheel can reach a
        // longer one around it.
        if (!view || !view->IsActiveAndEnabled() || view->MaxScroll() <= 0) continue;
        view->velocity_ = 0;
        // Notches towards the top lower the position: two of them take 200 to 80.
        view->SetScrollPosition(view->ScrollPosition() - notches * kUnitsPerNotch);
        return true;
    }
    return false;
}

float ScrollView::ScrollPosition() const {
    const Object* c = content.get();
    return c ? c->Rect().anchoredPosition.y : 0;
}

void ScrollView::SetScrollPosition(float y) {
    Object* c = content.get();
    if (!c) return;
    c->Rect().anchoredPosition.y = std::clamp(y, 0.f, MaxScroll());
}

float ScrollView::UnitsPerPixel() const {
    const Object* c = content.get();
    if (!c) return 1;
    // Under a vertical scale of 2, a finger moving 10 pixels shifts the content by 5 units.
    const float s = c->Rect().LocalToWorld().AxisScale().y;
    return s > 0 ? 1.f / s : 1.f;
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = 0;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    const float dy = e.delta.y * UnitsPerPixel();
    SetScrollPosition(ScrollPosition() + dy);
    const Clock* clock = Services() ? Services()->clock : nullptr;
    const float dt = clock ? clock->DeltaTime() : 1.f / 60;
    if (dt > 0) velocity_ = dy / dt;
    lastDragFrame_ = clock ? clock->Frame() : -1;
}

void ScrollView::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = 0;
}

void ScrollView::Update() {
    // Content that shrank (a list rebuilt shorter) must not stay scrolled past its end.
    SetScrollPosition(ScrollPosition());
    // Only the speed of a finger still moving at the end carries the content on.
    const Clock* clock = Services() ? Services()->clock : nullptr;
    if (!clock) return;
    // A frame without a drag event means the finger rested, so lifting it then starts no glide.
    // This needs pointer events to be processed before Update within a frame; the other way round,
    // the speed would be cleared each time.
    if (dragging_ && lastDragFrame_ != clock->Frame()) velocity_ = 0;
    if (dragging_ || !inertia || velocity_ == 0) return;
    const float dt = clock->DeltaTime();
    SetScrollPosition(ScrollPosition() + velocity_ * dt);
    // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, half a
    // second leaves about 0.37 of the speed.
    velocity_ *= std::pow(decelerationRate, dt);
    const float at = ScrollPosition();
    if (std::abs(velocity_) < 1 || at <= 0 || at >= MaxScroll()) velocity_ = 0;
    // No touch is there to cause more frames during a glide, so one is requested while speed
    // remains.
    if (velocity_ != 0)
        if (Scene* scene = GetObject()->GetScene()) scene->RequestFrame();
}

}  // namespace engine
