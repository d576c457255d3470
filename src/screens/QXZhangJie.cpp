#include "screens/QXZhangJie.h"

#include <string>

#include "core/UIGameManager.h"
#include "platform/scene/Object.h"
#include "screens/QXShowQuestionPanel.h"
#include "screens/QXXuanGuanPanel.h"
#include "screens/QXZhangJieStrart.h"
#include "screens/ScreenLinks.h"

namespace casebook {

void QXZhangJie::Init() {
    content = &FindOrFail<engine::Text>("Conent");
    titleText = &FindOrFail<engine::Text>("TitleText");
    sectionBtn = &FindOrFail<engine::Button>("");
    lockImage = &FindOrFail<engine::Image>("LockImage");
    if (!wired_) {
        wired_ = true;
        sectionBtn->onClick.AddListener([this] { OnSectionBtn(); });
    }
    sectionId = IdFromName(*GetObject(), "Section");
}

void QXZhangJie::ChangeSectionInfo() {
    titleText->SetText("Stage." + std::to_string(sectionId));
    content->SetText(UIGameManager::Instance().GetStage(sectionId, stageId).stageName);
    ChangeSectionImage();
}

void QXZhangJie::ChangeSectionImage() {
    if (UIGameManager::Instance().GetStage(sectionId, stageId).isStageOpen) {
        lockImage->GetObject()->SetActive(false);
        sectionBtn->interactable = true;
    } else {
        // The lock mark stays as the template shows it.
        sectionBtn->interactable = false;
    }
}

void QXZhangJie::OnSectionBtn() {
    UIGameManager& manager = UIGameManager::Instance();
    manager.SetCurrentJsonId(stageId, CursorMove::Browse);
    // The stage start card is refreshed before the stage moves; choosing question 1 refreshes
    // its texts again before it is shown.
    auto& stageStart = PanelComponent<QXZhangJieStrart>(PanelName::StageStrart, "QXZhangJieStrart");
    stageStart.ChangeStageStartImage();
    stageStart.ChangeAllText();
    manager.SetCurrentStageId(sectionId, CursorMove::Browse);
    // The question under the cursor belongs to the stage just chosen, so that the next answer
    // is judged, and a solve marked, on this stage's question.
    manager.UpdateSection();
    PanelComponent<QXShowQuestionPanel>(PanelName::ShowSectionQuestionPanel, "QXShowQuestionPanel").UpdateQuestion();
    PanelComponent<QXXuanGuanPanel>(PanelName::ChoiceLevelPanel, "QXXuanGuanPanel").StageScrollView().SetActive(false);
    manager.OpenPanel(PanelName::ShowSectionQuestionPanel);
    manager.ClosePanel(PanelName::SectionPanel);
}

}  // namespace casebook
