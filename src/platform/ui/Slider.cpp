/*
 * Turns a screen point into a value from 0 to 1 and shows it through the anchors of the fill and
 * the handle. Presses and drags share one path ending in SetValue, which compares after clamping,
 * so pulling beyond an end already reached does not notify again.
 */
#include "platform/ui/Slider.h"

#include "platform/scene/Object.h"

namespace engine {

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp01(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float old = value_;
    SetValueWithoutNotify(v);
    if (value_ != old) onValueChanged.Invoke();
}

void Slider::SetFromScreen(Vec2 screen) {
    if (!interactable) return;
    const Bounds r = Rect().LocalRect();
    const Vec2 local = Rect().WorldToLocal().Apply(screen);
    // With a left edge at -100 and a width of 200, a local x of 50 gives 0.75.
    SetValue(r.w > 0 ? (local.x - r.x) / r.w : 0);
}

void Slider::OnPointerDown(const PointerEvent& e) { SetFromScreen(e.position); }
void Slider::OnBeginDrag(const PointerEvent& e) { SetFromScreen(e.position); }
void Slider::OnDrag(const PointerEvent& e) { SetFromScreen(e.position); }

void Slider::UpdateVisuals() {
    if (Object* fill = fillRect.get()) {
        fill->Rect().anchorMin = {0, 0};
        // Anchors are fractions of the parent, so at 0.25 the fill spans its left quarter at
        // whatever size the parent has.
        fill->Rect().anchorMax = {value_, 1};
        fill->Rect().sizeDelta = {0, 0};
        fill->Rect().anchoredPosition = {0, 0};
        fill->Rect().pivot = {0, 0.5f};
    }
    if (Object* handle = handleRect.get()) {
        handle->Rect().anchorMin = {value_, 0.5f};
        handle->Rect().anchorMax = {value_, 0.5f};
        handle->Rect().anchoredPosition = {0, 0};
    }
}

}  // namespace engine
