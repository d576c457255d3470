/*
 * Runs two reward dialogs, one for naozi and one for tili. A click hides the dialog and asks for a
 * video, whose reward callback runs the credit passed to AskForVideo. Brain points are added right
 * there, while stamina first lets the Jia label rise and is added when that tween completes.
 * Either credit changes the counter in UIGameManager, then writes it to the store and to the
 * dialog's label.
 */
#include "play/ADRet.h"

#include <string>

#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/services/Fault.h"
#include "platform/ui/Tweening.h"
#include "play/QXGamePanel.h"
#include "play/WithAds.h"

namespace casebook {

namespace {

void SetShown(const engine::Ref<engine::Object>& widget, bool shown) {
    if (widget) widget->SetActive(shown);
}

void ShowNumber(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->SetText(std::to_string(value));
}

engine::Color LabelColor(float alpha) { return {ADRet::kLabelColor.r, ADRet::kLabelColor.g, ADRet::kLabelColor.b, alpha}; }

}  // namespace

// The counters may have changed since the dialog was last shown (a miss, a restart): it
// opens with the current value, not the one of its last reward.
void ADRet::naoOpen() {
    ShowNumber(naotxt, UIGameManager::Instance().naozi);
    SetShown(nao, true);
}

void ADRet::naoOver() { SetShown(nao, false); }

void ADRet::tiOpen() {
    ShowNumber(titxt, UIGameManager::Instance().tili);
    SetShown(ti, true);
}

void ADRet::tiOver() { SetShown(ti, false); }

void ADRet::AskForVideo(void (ADRet::*reward)()) {
    // The reward comes back through nested callbacks, so they hold a Ref instead of a bare this;
    // if it yields null by then, no credit is run.
    engine::Ref<ADRet> self(this);
    WithAds([self, reward](AdmobInterface& ads) {
        ads.ShowRewardVideo([self, reward] {
            if (ADRet* r = self.get()) (r->*reward)();
        });
    });
}

void ADRet::naoziOnClick() {
    SetShown(nao, false);
    AskForVideo(&ADRet::CreditBrainPoints);
}

void ADRet::tiliOnClick() {
    // Tested before the dialog is hidden, so that it stays open to show the message. At 989 the
    // video is still offered, and the credit ends at 1039.
    if (UIGameManager::Instance().tili >= kStaminaCap) {
        if (titxtcon) titxtcon->SetText("哇，体力爆表啦这么厉害，快来官方群炫耀炫耀");
        return;
    }
    SetShown(ti, false);
    AskForVideo(&ADRet::StartStaminaCredit);
}

void ADRet::CreditBrainPoints() {
    UIGameManager& m = UIGameManager::Instance();
    m.naozi += kReward;
    engine::Runtime::Current().GetStore().SetInt("naozi", m.naozi);
    ShowNumber(naotxt, m.naozi);
}

void ADRet::StartStaminaCredit() {
    // CreditStamina runs only from the label's tween, so without a label the reward would be lost
    // unnoticed.
    if (!Jia) throw engine::Fault(GetObject()->Path() + ": the scene gives the stamina reward no gain label");
    Jia->SetActive(true);
    auto* label = Jia->GetComponentInChildren<engine::Text>();
    engine::TweenColor(label, LabelColor(0), 1, engine::Ease::Linear);
    engine::Ref<ADRet> self(this);
    engine::TweenLocalY(Jia.get(), kLabelRiseY, 1, engine::Ease::Linear).OnComplete([self] {
        if (ADRet* r = self.get()) r->CreditStamina();
    });
}

void ADRet::CreditStamina() {
    UIGameManager& m = UIGameManager::Instance();
    m.tili += kReward;
    // Stored before tilizhix is called below, because that reads the store and not the manager.
    engine::Runtime::Current().GetStore().SetInt("tili", m.tili);
    ShowNumber(titxt, m.tili);
    if (Jia) {
        Jia->SetActive(false);
        engine::TweenLocalY(Jia.get(), kLabelRestY, 1);
        engine::TweenColor(Jia->GetComponentInChildren<engine::Text>(), LabelColor(1), 1);
    }
    // The game screen's own counter shows the credit at once, not only after the next miss.
    if (m.IsRegistered(PanelName::GamePanel))
        if (auto* game = m.GetPanel<QXGamePanel>(PanelName::GamePanel); game && game->gameImage) game->gameImage->tilizhix();
}

}  // namespace casebook
