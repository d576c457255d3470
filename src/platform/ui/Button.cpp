/*
 * Turns pointer events into clicks and tints the target graphic to match the button's state.
 * Clicks and tint both depend on IsInteractable.
 */
#include "platform/ui/Button.h"

#include "platform/scene/Object.h"
#include "platform/ui/VisibilityGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // One blocking group on this object or an ancestor is enough; a nearer group cannot override
    // it.
    for (const Object* o = GetObject(); o; o = o->Parent())
        if (const auto* g = o->GetComponent<VisibilityGroup>(); g && !g->interactable) return false;
    return true;
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

// Repeated each frame because an ancestor's group can change without telling the button.
void Button::Update() { ApplyTint(); }

void Button::OnDisable() {
    // Otherwise a button switched off while held would come back looking pressed.
    pressed_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color tint = Color::White();
    // Disabled wins over pressed.
    if (!IsInteractable()) tint = disabledTint;
    else if (pressed_) tint = pressedTint;
    g->tint = tint;
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

}  // namespace engine
