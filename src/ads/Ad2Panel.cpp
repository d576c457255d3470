#include "ads/Ad2Panel.h"

#include "ads/PanelButton.h"
#include "platform/scene/Object.h"

namespace casebook {

void Ad2Panel::Start() {
    closeBtn = &WireButton(*this, "bg/CloseBtn", [this] { OnCloseBtn(); });
    GetObject()->SetActive(false);
}

void Ad2Panel::OnCloseBtn() { GetObject()->SetActive(false); }

}  // namespace casebook
