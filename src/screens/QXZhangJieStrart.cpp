#include "screens/QXZhangJieStrart.h"

#include <string>

#include "core/UIGameManager.h"
#include "platform/scene/Object.h"
#include "screens/ScreenLinks.h"

namespace casebook {

void QXZhangJieStrart::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::StageStrart, this);
    contentText = &FindOrFail<engine::Text>("ShowText/Content");
    titleText = &FindOrFail<engine::Text>("ShowText/Title");
    startStageImage = &FindOrFail<engine::Image>("bg");
    Hide();
}

void QXZhangJieStrart::ChangeStageStartImage() {
    ShowSprite(startStageImage, "Texture/case/" + std::to_string(UIGameManager::Instance().currentJsonId - 1));
}

void QXZhangJieStrart::ChangeAllText() {
    const UIGameManager& manager = UIGameManager::Instance();
    const std::string prefix = manager.language == "Cn" ? "日记." : "Diary.";
    // The case decides whether the "0" is written, not the stage: case 2, stage 12 gives 012.
    const std::string zero = manager.currentJsonId <= 9 ? "0" : "";
    titleText->SetText(prefix + zero + std::to_string(manager.currentStageId));
    ChangeContext();
}

void QXZhangJieStrart::ChangeContext() { contentText->SetText(UIGameManager::Instance().currentStage->stageName); }

void QXZhangJieStrart::OnPointerClick(const engine::PointerEvent&) { Hide(); }

}  // namespace casebook
