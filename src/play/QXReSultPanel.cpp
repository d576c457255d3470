/*
 * Shows the answer to the current question and moves the game on from it. ChangeRightImageAndText
 * fills the screen from the manager's current section, binding the widgets first if Start has not
 * done so. OnNextBtn marks that section solved, then either ends at the wait screen or advances
 * the cursor, and saves on both paths.
 */
#include "play/QXReSultPanel.h"

#include <string>

#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "play/PlayHelpers.h"

namespace casebook {

namespace {
// Indents the first line of the answer.
constexpr const char* kIndent = "       ";
constexpr int kQuestionsPerStage = 4;
}  // namespace

void QXReSultPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::SolvePanel, this);
    Look();
    listBtn->onClick.AddListener([this] { OnListBtn(); });
    shareBtn->onClick.AddListener([this] { OnShareBtn(); });
    nextBtn->onClick.AddListener([this] { OnNextBtn(); });
    Hide();
}

void QXReSultPanel::Look() {
    listBtn = &FindOrFail<engine::Button>("ListBtn");
    shareBtn = &FindOrFail<engine::Button>("ShareBtn");
    nextBtn = &FindOrFail<engine::Button>("NextBtn");
    rightTxt = &FindOrFail<engine::Text>("ShowText/Viewport/Content/Text");
    rightImage = &FindOrFail<engine::Image>("RightImage");
}

void QXReSultPanel::ChangeRightImageAndText() {
    if (!rightTxt || !rightImage) Look();
    const SectionData& section = *UIGameManager::Instance().currentSection;
    // The extension is dropped from the whole path: "Stage1_1.png" loads as
    // "Texture/Image/answer/Stage1_1".
    rightImage->SetSprite(engine::Runtime::Current().GetResources().LoadSprite(WithoutPng("Texture/Image/answer/" + section.answer_image)));
    rightImage->Rect().SetSize({static_cast<float>(section.answer_w), static_cast<float>(section.answer_h)});
    rightTxt->SetText(kIndent + section.answer);
    ScrollToTop(*GetObject(), "ShowText");
}

void QXReSultPanel::OnNextBtn() {
    UIGameManager& m = UIGameManager::Instance();
    // The flag makes the case list's AddRigthNum run once per question, so solving it again is not
    // counted twice.
    if (!m.currentSection->isPrefect) {
        m.currentSection->isPrefect = true;
        m.CallPanel(PanelName::ChoiceLevelPanel, "AddRigthNum");
    }
    engine::Runtime& rt = engine::Runtime::Current();
    // All three must hold: past the fourth question, in the last case and in its last stage.
    // Question 4 of an earlier stage gives 5 > 4 but fails the other tests, so it goes on to
    // SetCurrentSectionId(5) below.
    if (m.currentSectionId + 1 > kQuestionsPerStage && m.currentJsonId == m.stageconfig.stageNum &&
        m.currentStageId == m.GetSectionNum(m.currentJsonId)) {
        m.OpenPanel(PanelName::WaitPanel);
        rt.GetStore().SetInt("Over", 1);
        m.Save();
        Hide();
        rt.GetAnalytics().MissionBegin(std::to_string(m.currentStageId));
        return;
    }
    m.SetCurrentSectionId(m.currentSectionId + 1);
    // Comes after the cursor has moved, so that currentSection is the next question and not the
    // one just solved, and before Save, so that the unlocking is kept.
    m.currentSection->isSectionOpen = true;
    m.OpenPanel(PanelName::QuestionPanel);
    m.Save();
    Hide();
    rt.GetAnalytics().MissionBegin(std::to_string(m.currentStageId));
}

void QXReSultPanel::OnListBtn() {
    UIGameManager& m = UIGameManager::Instance();
    m.ClosePanel(PanelName::GamePanel);
    m.OpenPanel(PanelName::ChoiceLevelPanel);
    Hide();
}

}  // namespace casebook
