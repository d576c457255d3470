/*
 * Measures the screen at start, turns the registered screens when it is wider than tall, scales
 * the canvas to match, and hands the manager an audio source before opening StartImage.
 */
#include "core/UICamera.h"

#include "core/GameFault.h"
#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Canvas.h"

namespace casebook {

void UICamera::ChangeDirection() {
    auto& manager = UIGameManager::Instance();
    if (!manager.panelList) return;
    // Each call adds another 90 degrees, so a second call would leave the screens upside down.
    for (auto& [name, panel] : *manager.panelList)
        if (panel) panel->Rect().rotation += 90;
}

void UICamera::ChangeScaleFactor(int width, int height) {
    if (!canvas) RaiseFault("the scene has no object named Canvas to scale");
    auto* c = canvas->GetComponent<engine::Canvas>();
    if (!c) RaiseFault("Canvas has no canvas component to scale");
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // On a 1920 x 1080 screen with a 1136 x 640 layout, 1080 / 640 * 1136 is 1917, below 1920, so
    // height decides and the factor is 1.6875.
    c->SetScaleFactor(screenWidht < screenHeight / h * w ? screenWidht / w : screenHeight / h);
}

void UICamera::Start() {
    auto& rt = engine::Runtime::Current();
    canvas = rt.GetScene().Find("Canvas");
    const engine::Vec2 screen = rt.ScreenSize();
    screenHeight = screen.y;
    screenWidht = screen.x;
    if (screenHeight < screenWidht) {
        ChangeDirection();
        ChangeScaleFactor(1136, 640);
    } else {
        ChangeScaleFactor(640, 1136);
    }
    UIGameManager::Instance().audioSource = GetComponent<engine::AudioSource>();
    UIGameManager::Instance().OpenPanel(PanelName::StartImage);
}

}  // namespace casebook
