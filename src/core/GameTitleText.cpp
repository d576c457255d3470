#include "core/GameTitleText.h"

#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/ui/VisibilityGroup.h"

namespace casebook {

engine::Ref<GameTitleText> GameTitleText::instance;

void GameTitleText::Awake() {
    auto& rt = engine::Runtime::Current();
    if (!instance) {
        instance = this;
        rt.KeepAcrossLoads(GetObject());
    } else if (instance->GetObject() != GetObject()) {
        // Gone from this frame on, not only at its end, so that two title lines never draw.
        duplicate_ = true;
        GetObject()->SetActive(false);
        rt.Destroy(GetObject());
    }
}

void GameTitleText::UpdateTitleText() {
    const auto& m = UIGameManager::Instance();
    if (!TitleText) RaiseFault(GetObject()->Path() + ": the title text has no label");
    TitleText->SetText(std::to_string(m.currentStageId) + "." + std::to_string(m.currentSectionId) + "[" +
                       m.currentSection->sectionName + "]");
}

namespace {

// Shown and not switched off: a tree without a visibility group counts as visible.
bool Visible(const engine::Object& o) {
    if (!o.ActiveInHierarchy()) return false;
    const auto* group = o.GetComponent<engine::VisibilityGroup>();
    return !group || group->alpha > 0;
}

// Whether anything is drawn over the game screen's controls: a later screen, dialog or notice
// under the same parent, or the game screen's own overlay (the tutorial) after its "UI".
bool Covered(const engine::Object& game) {
    if (const engine::Object* ui = game.Find("UI"))
        for (std::size_t i = static_cast<std::size_t>(ui->SiblingIndex()) + 1; i < game.ChildCount(); ++i)
            if (Visible(*game.Child(i))) return true;
    const engine::Object* parent = game.Parent();
    if (!parent) return false;
    for (std::size_t i = static_cast<std::size_t>(game.SiblingIndex()) + 1; i < parent->ChildCount(); ++i)
        if (Visible(*parent->Child(i))) return true;
    return false;
}

}  // namespace

bool GameTitleText::ShouldShow() const {
    const UIGameManager* m = UIGameManager::TryInstance();
    if (!m || !m->IsRegistered(PanelName::GamePanel)) return false;
    const BasePanel* game = m->panelList->at(PanelName::GamePanel).get();
    return game->IsShow() && !Covered(*game->GetObject());
}

void GameTitleText::Start() {
    BasePanel::Start();
    Hide();  // nothing to title until the game screen is shown
}

void GameTitleText::Update() {
    if (duplicate_) return;
    const bool show = ShouldShow();
    if (show != IsShow() || !Group()) show ? Show() : Hide();
}

}  // namespace casebook
