/*
 * Fills the question screen from the manager's current section and brings the banner back when it
 * closes. Start and ChangeInfo share Look, so the texts can be filled even before Start has bound
 * them.
 */
#include "play/QXQuestionPanel.h"

#include "core/GameTitleText.h"
#include "core/UIGameManager.h"
#include "play/PlayHelpers.h"
#include "play/WithAds.h"

namespace casebook {

namespace {
constexpr const char* kScroll = "bg/ShowTextBG/ShowText";
}

void QXQuestionPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::QuestionPanel, this);
    Look();
    closeBtn->onClick.AddListener([this] { OnCloseBtn(); });
    Hide();
}

void QXQuestionPanel::Look() {
    questionText = &FindOrFail<engine::Text>("bg/ShowTextBG/ShowText/Viewport/Content/QuestionText");
    titleText = &FindOrFail<engine::Text>("bg/ShowTextBG/TitleText");
    closeBtn = &FindOrFail<engine::Button>("bg/ShowTextBG/CloseBtn");
}

void QXQuestionPanel::ChangeInfo() {
    if (!questionText || !titleText) Look();
    // Dereferenced without a check: a current section must be set before this is called. Section 3
    // gets a title that starts with "3.", followed by its name.
    const SectionData& section = *UIGameManager::Instance().currentSection;
    titleText->SetText(std::to_string(section.sectionId) + "." + section.sectionName);
    if (GameTitleText* title = GameTitleText::Instance()) title->UpdateTitleText();
    questionText->SetText(section.question);
    ScrollToTop(*GetObject(), kScroll);
}

void QXQuestionPanel::OnCloseBtn() {
    Hide();
    WithAds([](AdmobInterface& ads) { ads.ShowBanner(); });
}

}  // namespace casebook
