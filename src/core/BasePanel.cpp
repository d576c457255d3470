#include "core/BasePanel.h"

#include "platform/scene/Object.h"

namespace casebook {

engine::VisibilityGroup& BasePanel::EnsureGroup() {
    // A group the scene already put on the root serves; a second one would fight it.
    if (!canvasGroup) {
        auto* existing = GetComponent<engine::VisibilityGroup>();
        canvasGroup = existing ? existing : GetObject()->AddComponent<engine::VisibilityGroup>();
    }
    return *canvasGroup;
}

void BasePanel::Start() { EnsureGroup(); }

// The group's own interactable setting is left alone: a screen may have switched its
// controls off while it stays visible.
void BasePanel::Show() {
    isShow = true;
    EnsureGroup().Show();
}

void BasePanel::Hide() {
    isShow = false;
    EnsureGroup().Hide();
}

}  // namespace casebook
