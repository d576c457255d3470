/*
 * Hosts the picture and opens the other play screens from its buttons. Start binds the widgets by
 * path and registers the screen as GamePanel, the name by which other screens close it or reach
 * gameImage. Leaving by the back button also clears the marker on the picture.
 */
#include "play/QXGamePanel.h"

#include "core/UIGameManager.h"
#include "platform/Runtime.h"

namespace casebook {

namespace {
constexpr const char* kTutorialShown = "First";
}

void QXGamePanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::GamePanel, this);
    backBtn = &FindOrFail<engine::Button>("UI/BackBtn");
    hintBtn = &FindOrFail<engine::Button>("UI/HintBtn");
    questionBtn = &FindOrFail<engine::Button>("UI/QuestionBtn");
    configBtn = &FindOrFail<engine::Button>("UI/ConfigBtn");
    gameImage = &FindOrFail<QXYouXiImage>("UI/GameImageMask/GameImage");
    backBtn->onClick.AddListener([this] { OnBackBtn(); });
    hintBtn->onClick.AddListener([this] { OnHintBtn(); });
    questionBtn->onClick.AddListener([this] { OnQuestionBtn(); });
    configBtn->onClick.AddListener([this] { OnConfigBtn(); });
    Hide();
}

void QXGamePanel::Show() {
    BasePanel::Show();
    engine::KeyValueStore& store = engine::Runtime::Current().GetStore();
    if (!store.HasKey(kTutorialShown)) {
        if (TutorialPanel) TutorialPanel->SetActive(true);
        // Stored as the overlay opens, not when CloseTutorial runs, so a later showing skips the
        // tutorial even if the player never closed it. Only the key's presence is tested, not its
        // value.
        store.SetInt(kTutorialShown, 1);
    }
}

void QXGamePanel::OnBackBtn() {
    UIGameManager::Instance().OpenPanel(PanelName::ChoiceLevelPanel);
    // Besides hiding the marker this resets pdBtn, so a spot tapped but not submitted cannot be
    // judged after the player comes back.
    if (gameImage) gameImage->CloseRedPoint();
    Hide();
}

void QXGamePanel::OnHintBtn() { UIGameManager::Instance().OpenPanel(PanelName::HintPanel); }
void QXGamePanel::OnQuestionBtn() { UIGameManager::Instance().OpenPanel(PanelName::QuestionPanel); }
void QXGamePanel::OnConfigBtn() { UIGameManager::Instance().OpenPanel(PanelName::ConfigPanel); }
void QXGamePanel::OnLogBtn() { UIGameManager::Instance().OpenPanel(PanelName::LogPanel); }

void QXGamePanel::CloseTutorial() {
    if (TutorialPanel) TutorialPanel->SetActive(false);
}

void QXGamePanel::ChangeImage() {
    // Finds the picture itself if the reference is still empty, so the call does not depend on
    // Start having run.
    if (!gameImage) gameImage = &FindOrFail<QXYouXiImage>("UI/GameImageMask/GameImage");
    gameImage->ChangeImage();
}

}  // namespace casebook
