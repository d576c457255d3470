#pragma once
// Fades a graphic's alpha towards a target for as long as the component is enabled: an
// animation that starts when it is switched on (an intro picture fading out).
#include "platform/time/Tweens.h"
#include "platform/ui/Graphic.h"

namespace engine {

class ColorFade : public Component {
public:
    Ref<Graphic> target;  // the object's own graphic by default
    float duration = 1;
    float toAlpha = 0;
    Ease ease = Ease::Linear;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    TweenHandle tween_;
};

}  // namespace engine
