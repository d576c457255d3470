#include "ads/RcommendPanel.h"

#include "core/GameFault.h"
#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace casebook {

void RcommendPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::RcommendPanel, this);
    auto* image = GetComponent<engine::Image>();
    if (!image) RaiseFault(GetObject()->Path() + ": the recommendation screen's root has no image");
    image->sprite = engine::Runtime::Current().GetResources().LoadSprite(kPicture);
    Hide();
}

void RcommendPanel::Close() { Hide(); }

}  // namespace casebook
