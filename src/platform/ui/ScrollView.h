#pragma once
// A vertical list: the content moves with a dragging finger (and glides a little after it
// lets go) inside a viewport that clips it. The content is anchored at the viewport's top;
// its position runs from 0 (top of the content shown) to the height it overflows by.
#include "platform/ui/PointerEvents.h"
#include "platform/scene/Component.h"

namespace engine {

class Scene;

class ScrollView : public Component, public DragHandler {
public:
    Ref<Object> viewport;
    Ref<Object> content;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second

    // 0 at the top, MaxScroll() at the bottom (canvas units).
    float ScrollPosition() const;
    void SetScrollPosition(float y);
    float MaxScroll() const;

    // A mouse wheel over a list or a long text scrolls it, as a desktop player expects:
    // the scroll view under the screen point (or above the widget there) that has something
    // to scroll moves by the notches (positive: towards the top). Returns whether one did.
    static constexpr float kUnitsPerNotch = 60;
    static bool WheelAt(Scene& scene, Vec2 screen, float notches);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

private:
    float UnitsPerPixel() const;
    bool dragging_ = false;
    float velocity_ = 0;
    long long lastDragFrame_ = -1;  // a finger held still gives no drag event, and no speed
};

}  // namespace engine
