/*
 * Update drives the whole intro: it sums the frame times, at one second opens the start menu and
 * enables the fade, both just once, and on each frame reads the picture's alpha to know when to
 * hide.
 */
#include "screens/QXKaiShiImage.h"

#include "core/GameFault.h"
#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/scene/Object.h"

namespace casebook {

engine::ColorFade* QXKaiShiImage::Animation() const {
    auto* fade = GetComponent<engine::ColorFade>();
    if (!fade) RaiseFault(GetObject()->Path() + ": the intro has no fade-out animation (ColorFade) on its object");
    return fade;
}

void QXKaiShiImage::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::StartImage, this);
    Animation()->SetEnabled(false);
    // Update has to watch the graphic that the fade animates, so the fade's own target comes
    // first; the graphic on this object serves when no target is set.
    picture_ = Animation()->target;
    if (!picture_) picture_ = GetComponent<engine::Graphic>();
}

void QXKaiShiImage::PlayAni() { Animation()->SetEnabled(true); }

void QXKaiShiImage::Update() {
    timer += engine::Runtime::Current().GetClock().DeltaTime();
    if (timer >= 1.0f && !menuOpened_) {
        menuOpened_ = true;
        UIGameManager::Instance().OpenPanel(PanelName::StartGamePanel);
        PlayAni();
    }
    if (!picture_) RaiseFault(GetObject()->Path() + ": the intro has no picture to fade");
    if (picture_->color.a <= 0) {
        // Gone for good: no longer counted as shown, or the title line would stay under it.
        Hide();
        GetObject()->SetActive(false);
    }
}

}  // namespace casebook
