/*
 * Takes the object's own graphic if none was given, then on each enabling starts a tween that
 * writes the graphic's alpha, and kills that tween on disabling.
 */
#include "platform/ui/ColorFade.h"

#include "platform/scene/Object.h"
#include "platform/scene/SceneServices.h"

namespace engine {

void ColorFade::Awake() {
    if (!target) target = GetComponent<Graphic>();
}

void ColorFade::OnEnable() {
    Graphic* g = target.get();
    const SceneServices* s = Services();
    if (!g || !s || !s->tweens) return;
    // The start alpha is read at this moment, so enabling again fades from wherever the graphic
    // was left.
    const float from = g->color.a, to = toAlpha;
    Ref<Graphic> ref(g);
    tween_ = s->tweens->Start(g, duration, ease, [ref, from, to](float t) {
        if (Graphic* gr = ref.get()) gr->color.a = Lerp(from, to, t);
    });
}

void ColorFade::OnDisable() { tween_.Kill(); }

}  // namespace engine
