/*
 * Ties the ad swap to the screen's own opening and closing: Show trades the banner for the
 * rectangle before the panel appears, and the close button trades them back before WrongPanel
 * opens.
 */
#include "play/QXBuZhegnQuePanel.h"

#include "core/UIGameManager.h"
#include "play/WithAds.h"

namespace casebook {

void QXBuZhegnQuePanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::NotPanel, this);
    closeBtn = &FindOrFail<engine::Button>("CloseBtn");
    ad = &FindOrFail("Ad");
    closeBtn->onClick.AddListener([this] { OnCloseBtn(); });
    Hide();
}

void QXBuZhegnQuePanel::Show() {
    BannerGivesWayToRect();
    BasePanel::Show();
}

void QXBuZhegnQuePanel::OnCloseBtn() {
    RectGivesWayToBanner();
    UIGameManager::Instance().OpenPanel(PanelName::WrongPanel);
    Hide();
}

void QXBuZhegnQuePanel::CloseADS() {
    if (ad) ad->SetActive(false);
}

}  // namespace casebook
