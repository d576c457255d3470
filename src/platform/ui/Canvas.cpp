#include "platform/ui/Canvas.h"

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/System.h"

namespace engine {

float Canvas::MainScale(Scene& scene) {
    if (Object* o = scene.Find("Canvas"))
        if (auto* c = o->GetComponent<Canvas>()) return c->ScaleFactor();
    return 1;
}

float Canvas::FitFactor(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    return screen.x < screen.y / reference.y * reference.x ? screen.x / reference.x : screen.y / reference.y;
}

Vec2 Canvas::ScreenSize() const {
    // Outside a running scene (while its file is read) the canvas covers its reference size.
    const SceneServices* s = Services();
    return s && s->system ? s->system->ScreenSize() : Vec2{referenceWidth, referenceHeight};
}

void Canvas::SetScaleFactor(float f) {
    scaleFactor_ = f > 0 ? f : 1;
    scaleSet_ = true;
    Fit();
}

void Canvas::Fit() {
    const Scene* scene = GetObject() ? GetObject()->GetScene() : nullptr;
    if (!followCanvas.empty() && scene)
        if (Object* o = scene->Find(followCanvas))
            if (auto* c = o->GetComponent<Canvas>(); c && c != this) scaleFactor_ = c->ScaleFactor();
    const Vec2 screen = ScreenSize();
    RectTransform& r = Rect();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.sizeDelta = screen / scaleFactor_;
    r.localScale = {scaleFactor_, scaleFactor_, 1};
    // A landscape screen turns the interface: the rotation is the game's; the canvas only
    // keeps its centre on the screen's centre.
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = screen / 2;
}

}  // namespace engine
