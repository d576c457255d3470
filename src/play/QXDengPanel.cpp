#include "play/QXDengPanel.h"

#include "core/UIGameManager.h"
#include "play/PlayHelpers.h"

namespace casebook {

void QXDengPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::WaitPanel, this);
    closeBtn = &FindOrFail<engine::Button>("CloseBtn");
    ad = &FindOrFail("Ad");
    closeBtn->onClick.AddListener([this] { OnCloseBtn(); });
    Hide();
}

// As every other way back to the list does, this one closes the game screen under the list.
void QXDengPanel::OnCloseBtn() { BackToCaseList(*this); }

void QXDengPanel::CloseADS() {
    if (ad) ad->SetActive(false);
}

}  // namespace casebook
