#include "platform/ui/ColorFade.h"

#include "platform/Runtime.h"
#include "platform/scene/Object.h"

namespace engine {

void ColorFade::Awake() {
    if (!target) target = GetComponent<Graphic>();
}

void ColorFade::OnEnable() {
    Graphic* g = target.get();
    if (!g) return;
    const float from = g->color.a, to = toAlpha;
    Ref<Graphic> ref(g);
    tween_ = Runtime::Current().GetTweens().Start(g, duration, ease, [ref, from, to](float t) {
        if (Graphic* gr = ref.get()) gr->color.a = Lerp(from, to, t);
    });
}

void ColorFade::OnDisable() { tween_.Kill(); }

}  // namespace engine
