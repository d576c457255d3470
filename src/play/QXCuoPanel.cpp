/*
 * Offers the ways on after a wrong answer. Start binds the widgets by name, registers the screen
 * as WrongPanel and fills contentList, from which Show lights one message. The solution is reached
 * by two routes, the answer button at once and the video after its reward, and both set the
 * manager's openAnswer before calling its OpenAnswer.
 */
#include "play/QXCuoPanel.h"

#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "play/PlayHelpers.h"
#include "play/WithAds.h"

namespace casebook {

void QXCuoPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::WrongPanel, this);
    againBtn = &FindOrFail<engine::Button>("AgainBtn");
    listBtn = &FindOrFail<engine::Button>("ListBtn");
    answerBtn = &FindOrFail<engine::Button>("AnswerBtn");
    ad = &FindOrFail("AdBG");
    text1 = &FindOrFail<engine::Text>("Text1");
    text2 = &FindOrFail<engine::Text>("Text2");
    text3 = &FindOrFail<engine::Text>("Text3");
    text4 = &FindOrFail<engine::Text>("Text4");
    againBtn->onClick.AddListener([this] { OnAgainst(); });
    listBtn->onClick.AddListener([this] { OnListBtn(); });
    answerBtn->onClick.AddListener([this] { OnAnswerBtn(); });
    contentList = {text1, text2, text3, text4};
    Hide();
}

void QXCuoPanel::Show() {
    BasePanel::Show();
    if (contentList.empty()) return;
    // All messages go off first, or the one from the previous showing would stay lit beside the
    // new pick.
    for (const auto& text : contentList)
        if (text) text->GetObject()->SetActive(false);
    // The pick has to be 0 to 3, an index into the four texts listed by Start; at() throws on
    // anything else.
    const int pick = engine::Runtime::Current().GetRandom().Range(0, 4);
    if (auto& text = contentList.at(static_cast<std::size_t>(pick))) text->GetObject()->SetActive(true);
}

void QXCuoPanel::OnAgainst() {
    UIGameManager::Instance().OpenPanel(PanelName::QuestionPanel);
    Hide();
}

void QXCuoPanel::OnListBtn() { BackToCaseList(*this); }

void QXCuoPanel::OnAnswerBtn() {
    UIGameManager& manager = UIGameManager::Instance();
    manager.openAnswer = true;
    Hide();
    manager.OpenAnswer();
}

void QXCuoPanel::OnShowAdsBtn() {
    engine::Ref<QXCuoPanel> self(this);
    WithAds([self](AdmobInterface& ads) {
        // The reward takes this screen away as the answer button does: left under the
        // solution, it would cover the question screen that the solution's next opens.
        ads.ShowRewardVideo([self] {
            if (QXCuoPanel* panel = self.get()) {
                panel->Hide();
                panel->OpenAnswer();
            }
        });
    });
    // Sits outside the reward callback, so the event counts presses of the offer, whether or not a
    // video is watched to its reward.
    engine::Runtime::Current().GetAnalytics().CustomEvent("OpenAnswer", {{"OpenAnswer", "OpenAnswer"}});
}

// Does not hide this screen, unlike OnAnswerBtn, so the caller has to do that first.
void QXCuoPanel::OpenAnswer() {
    UIGameManager& manager = UIGameManager::Instance();
    manager.openAnswer = true;
    manager.OpenAnswer();
}

void QXCuoPanel::CloseADS() {
    if (ad) ad->SetActive(false);
}

}  // namespace casebook
