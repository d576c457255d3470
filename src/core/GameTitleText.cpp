#include "core/GameTitleText.h"

#include "core/UIGameManager.h"
#include "platform/Runtime.h"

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

bool GameTitleText::ShouldShow() const {
    const UIGameManager* m = UIGameManager::TryInstance();
    if (!m || !m->panelList) return false;
    const auto game = m->panelList->find(PanelName::GamePanel);
    if (game == m->panelList->end() || !game->second || !game->second->IsShow()) return false;
    const engine::Object* gameObject = game->second->GetObject();
    const int gameIndex = gameObject->SiblingIndex();
    for (const auto& [name, panel] : *m->panelList) {
        if (!panel || name == PanelName::GamePanel || !panel->IsShow()) continue;
        const engine::Object* o = panel->GetObject();
        if (o->Parent() == gameObject->Parent() && o->SiblingIndex() > gameIndex) return false;
    }
    return true;
}

void GameTitleText::Update() {
    if (duplicate_) return;
    const bool show = ShouldShow();
    // The group starts opaque, so the first decision is applied even when it is "hidden".
    if (show != IsShow() || !applied_) {
        applied_ = true;
        show ? Show() : Hide();
    }
}

}  // namespace casebook
