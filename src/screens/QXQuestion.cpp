/*
 * Ties one list entry to a question of the current stage. Init finds the entry's widgets and must
 * run before the other methods, which use them; the Change methods then copy the question's state
 * onto the widgets when the list asks for it. A press moves the manager's cursor first and
 * switches screens afterwards.
 */
#include "screens/QXQuestion.h"

#include <string>

#include "core/UIGameManager.h"
#include "platform/scene/Object.h"
#include "screens/QXZhangJieStrart.h"
#include "screens/ScreenLinks.h"

namespace casebook {

const SectionData& QXQuestion::Question() const {
    // Looked up afresh each time with currentStageId and currentJsonId, so the same entry shows
    // another question once the cursor has moved to another stage.
    const UIGameManager& m = UIGameManager::Instance();
    return m.GetSection(questionId, m.currentStageId, m.currentJsonId);
}

void QXQuestion::Init() {
    titleText = &FindOrFail<engine::Text>("TitleText");
    titleText->SetText("QUESTION." + std::to_string(questionId));
    content = &FindOrFail<engine::Text>("Conent");
    lockImage = &FindOrFail<engine::Image>("LockImage");
    prefectImage = &FindOrFail<engine::Image>("PrefectImage");
    questionBtn = &FindOrFail<engine::Button>("");
    questionBtn->onClick.AddListener([this] { OnQuestionBtn(); });
    // Not selectable until ChangeQuestionImage finds the question open.
    questionBtn->interactable = false;
}

void QXQuestion::OpenLock() {
    questionBtn->interactable = true;
    lockImage->GetObject()->SetActive(false);
}

void QXQuestion::OpenPrefectImage() { prefectImage->GetObject()->SetActive(true); }

void QXQuestion::ChangeQuestionImage() {
    const SectionData& question = Question();
    if (question.isSectionOpen) {
        OpenLock();
    } else {
        lockImage->GetObject()->SetActive(true);
        prefectImage->GetObject()->SetActive(false);
        questionBtn->interactable = false;
    }
    // A solved question that is not open shows both marks and cannot be chosen.
    if (question.isPrefect) OpenPrefectImage();
    else prefectImage->GetObject()->SetActive(false);
}

void QXQuestion::ChangeContentText() { content->SetText(Question().sectionName); }

void QXQuestion::OnQuestionBtn() {
    UIGameManager& manager = UIGameManager::Instance();
    manager.SetCurrentSectionId(questionId, CursorMove::Browse);
    manager.OpenPanel(PanelName::GamePanel);
    manager.OpenPanel(PanelName::QuestionPanel);
    // The first question of a stage also brings up the StageStrart screen, whose text is refreshed
    // before it opens.
    if (questionId == 1) {
        PanelComponent<QXZhangJieStrart>(PanelName::StageStrart, "QXZhangJieStrart").ChangeAllText();
        manager.OpenPanel(PanelName::StageStrart);
    }
    manager.ClosePanel(PanelName::ShowSectionQuestionPanel);
    manager.ClosePanel(PanelName::ChoiceLevelPanel);
}

}  // namespace casebook
