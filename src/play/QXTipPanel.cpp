#include "play/QXTipPanel.h"

#include "core/UIGameManager.h"

namespace casebook {

namespace {
constexpr const char* kHintText = "bg/HintBg/ShowTextBG/HintText";
}

void QXTipPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::HintPanel, this);
    hintText = &FindOrFail<engine::Text>(kHintText);
    closeBtn = &FindOrFail<engine::Button>("bg/HintBg/ShowTextBG/CloseBtn");
    closeBtn->onClick.AddListener([this] { OnCloseBtn(); });
    Hide();
}

void QXTipPanel::ChanegeHintInfo() {
    if (!hintText) hintText = &FindOrFail<engine::Text>(kHintText);
    hintText->SetText(UIGameManager::Instance().currentSection->hint);
}

}  // namespace casebook
