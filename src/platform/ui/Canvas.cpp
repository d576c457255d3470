#include "platform/ui/Canvas.h"

#include "platform/Runtime.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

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

Vec2 Canvas::ScreenSize() {
    return Runtime::HasCurrent() ? Runtime::Current().ScreenSize() : Vec2{640, 1136};
}

void Canvas::SetScaleFactor(float f) {
    scaleFactor_ = f > 0 ? f : 1;
    scaleSet_ = true;
    Fit();
}

void Canvas::Fit() {
    if (!followCanvas.empty() && Runtime::HasCurrent())
        if (Object* o = Runtime::Current().GetScene().Find(followCanvas))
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
