/*
 * Runs the base setup, registers the panel, loads its picture and hides it last; Close only hides,
 * so the loaded picture stays set.
 */
#include "ads/RcommendPanel.h"

#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace casebook {

void RcommendPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::RcommendPanel, this);
    FindOrFail<engine::Image>("").sprite = engine::Runtime::Current().GetResources().LoadSprite(kPicture);
    Hide();
}

void RcommendPanel::Close() { Hide(); }

}  // namespace casebook
