#pragma once
// The intro picture. The screen fit shows it on the first frame; a second later it opens the
// start menu and starts its own fade-out (an animation of the picture's alpha on its object,
// off until then), and once the picture is fully transparent it switches itself off for the
// rest of the scene. Its registry entry stays.
#include "core/BasePanel.h"
#include "platform/base/Ref.h"
#include "platform/ui/ColorFade.h"
#include "platform/ui/Graphic.h"

namespace casebook {

class QXKaiShiImage : public BasePanel {
public:
    float timer = 0;

    // Starts the fade-out.
    void PlayAni();

protected:
    void Start() override;
    void Update() override;

private:
    engine::ColorFade* Animation() const;
    engine::Ref<engine::Graphic> picture_;
    // A press of start during the fade must not bring the menu back over the game.
    bool menuOpened_ = false;
};

}  // namespace casebook
