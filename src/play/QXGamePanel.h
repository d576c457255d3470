#pragma once
// The game screen: the scene image in the middle, the buttons back to the case list, to the
// hint, the question, the diary log and the settings, and the tutorial overlay shown the
// first time the screen is ever shown.
#include "core/BasePanel.h"
#include "play/QXYouXiImage.h"
#include "platform/ui/Button.h"

namespace casebook {

class QXGamePanel : public BasePanel {
public:
    engine::Ref<engine::Button> backBtn;
    engine::Ref<engine::Button> hintBtn;
    engine::Ref<engine::Button> questionBtn;
    engine::Ref<engine::Button> configBtn;
    engine::Ref<QXYouXiImage> gameImage;
    engine::Ref<engine::Object> TutorialPanel;

    void Show() override;

    void OnBackBtn();
    void OnHintBtn();
    void OnQuestionBtn();
    void OnConfigBtn();
    void OnLogBtn();
    // The tutorial overlay's own close control.
    void CloseTutorial();
    void ChangeImage();

protected:
    void Start() override;
};

}  // namespace casebook
