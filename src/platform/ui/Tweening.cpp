/*
 * Animates single widget values from what they are at the call to a target value. The public
 * functions read the starting value and pass Animate a small setter holding both ends. Animate
 * finds the Tweens service through the target's owning object and its scene, and registers a
 * callback that runs the setter.
 */
#include "platform/ui/Tweening.h"

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Fault.h"

namespace engine {

namespace {
Object* OwnerOf(Object* o) { return o; }
Object* OwnerOf(Component* c) { return c->GetObject(); }

template <class T, class F>
TweenHandle Animate(T* target, float duration, Ease ease, F apply) {
    // Null ends here with an empty handle, so the zero starting values that callers substitute for
    // a null target are never applied.
    if (!target) return {};
    Object* owner = OwnerOf(target);
    Scene* scene = owner ? owner->GetScene() : nullptr;
    Tweens* tweens = scene ? scene->Services().tweens : nullptr;
    if (!tweens) throw Fault("'" + (owner ? owner->Path() : std::string("?")) + "' is not in a running scene; it cannot be animated");
    // The callback holds a Ref, not the raw pointer, and asks it again at each step: once it
    // yields null, the step does nothing.
    Ref<T> ref(target);
    return tweens->Start(target, duration, ease, [ref, apply](float t) {
        if (T* x = ref.get()) apply(*x, t);
    });
}
}  // namespace

TweenHandle TweenFill(Image* image, float to, float duration, Ease ease) {
    // Read once and captured: going from 0.2 to 1, t = 0.5 writes 0.6, whatever was set in
    // between.
    const float from = image ? image->fillAmount : 0;
    return Animate(image, duration, ease, [from, to](Image& i, float t) { i.fillAmount = Lerp(from, to, t); });
}

TweenHandle TweenSize(Object* object, Vec2 to, float duration, Ease ease) {
    const Vec2 from = object ? object->Rect().Size() : Vec2{};
    return Animate(object, duration, ease, [from, to](Object& o, float t) { o.Rect().SetSize(Lerp(from, to, t)); });
}

TweenHandle TweenColor(Graphic* graphic, Color to, float duration, Ease ease) {
    const Color from = graphic ? graphic->color : Color{};
    return Animate(graphic, duration, ease, [from, to](Graphic& g, float t) { g.color = Lerp(from, to, t); });
}

TweenHandle TweenLocalX(Object* object, float to, float duration, Ease ease) {
    const float from = object ? object->Rect().LocalPosition().x : 0;
    return Animate(object, duration, ease, [from, to](Object& o, float t) { o.Rect().SetLocalX(Lerp(from, to, t)); });
}

TweenHandle TweenLocalY(Object* object, float to, float duration, Ease ease) {
    const float from = object ? object->Rect().LocalPosition().y : 0;
    return Animate(object, duration, ease, [from, to](Object& o, float t) { o.Rect().SetLocalY(Lerp(from, to, t)); });
}

}  // namespace engine
