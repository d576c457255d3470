/*
 * Swaps the ads around the showing of the correct-answer screen: Show trades the banner for the
 * rectangle, and the trade back sits in OnCloseBtn, so leaving through a bare Hide would not run
 * it.
 */
#include "play/QXZhengQuePanel.h"

#include "core/UIGameManager.h"
#include "play/WithAds.h"

namespace casebook {

void QXZhengQuePanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::RigthtPanel, this);
    closeBtn = &FindOrFail<engine::Button>("CloseBtn");
    ad = &FindOrFail("AdBG");
    closeBtn->onClick.AddListener([this] { OnCloseBtn(); });
    Hide();
}

void QXZhengQuePanel::Show() {
    BasePanel::Show();
    BannerGivesWayToRect();
}

void QXZhengQuePanel::OnCloseBtn() {
    RectGivesWayToBanner();
    UIGameManager::Instance().OpenPanel(PanelName::SolvePanel);
    Hide();
}

void QXZhengQuePanel::CloseADS() {
    if (ad) ad->SetActive(false);
}

}  // namespace casebook
