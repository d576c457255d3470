/*
 * Start hooks the close button to the handler, then hides the object, as each later close does.
 */
#include "ads/Ad2Panel.h"

#include "platform/scene/Object.h"

namespace casebook {

void Ad2Panel::Start() {
    closeBtn = &FindOrFail<engine::Button>("bg/CloseBtn");
    closeBtn->onClick.AddListener([this] { OnCloseBtn(); });
    GetObject()->SetActive(false);
}

void Ad2Panel::OnCloseBtn() { GetObject()->SetActive(false); }

}  // namespace casebook
