#pragma once
// A horizontal slider from 0 to 1. Dragging or tapping along it sets the value; every change
// of the value (by a finger or by code) runs the value-change listeners.
#include "platform/ui/PointerEvents.h"
#include "platform/scene/Event.h"
#include "platform/scene/Component.h"

namespace engine {

class Slider : public Component, public PointerDownHandler, public DragHandler {
public:
    Event onValueChanged;
    Ref<Object> fillRect;    // stretched from the left edge to the value
    Ref<Object> handleRect;  // placed at the value
    bool interactable = true;

    float Value() const { return value_; }
    void SetValue(float v);  // clamps to [0, 1]; notifies when it changes
    void SetValueWithoutNotify(float v);

    void Start() override { UpdateVisuals(); }
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override {}

private:
    void SetFromScreen(Vec2 screen);
    void UpdateVisuals();
    float value_ = 1;
};

}  // namespace engine
