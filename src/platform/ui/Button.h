#pragma once
// A clickable widget: tinted while pressed, greyed while not interactable, and running its
// click listeners when a finger goes down and up on it.
#include "platform/ui/PointerEvents.h"
#include "platform/scene/Event.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Button : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    Event onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic to tint; the object's own by default
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.62f, 0.62f, 0.62f, 0.75f};

    // Whether a click would be taken now: enabled, interactable, and not in a group that
    // switched interaction off.
    bool IsInteractable() const;
    // Runs the click listeners as a tap would (used by automation and keyboard controls).
    void Click();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    void ApplyTint();
    bool pressed_ = false;
};

}  // namespace engine
