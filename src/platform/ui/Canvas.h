#pragma once
// The root of a user interface laid out for a reference size (640 x 1136 portrait). The
// scale factor maps canvas units to screen pixels; the canvas covers the whole screen.
#include "platform/scene/Component.h"
#include "platform/base/Math.h"

namespace engine {

class Canvas : public Component {
public:
    float referenceWidth = 640;
    float referenceHeight = 1136;
    // When set, the canvas takes the factor of the named canvas (overlays follow the game's UI).
    std::string followCanvas;

    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);
    // The scale factor of the game's interface root, the object named "Canvas" (1 without one).
    static float MainScale(class Scene& scene);
    // The factor that fits the reference size into the screen (the smaller ratio).
    static float FitFactor(Vec2 screen, Vec2 reference);

    // Screen pixels (origin bottom-left) to canvas units and back.
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / scaleFactor_; }
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * scaleFactor_; }

    // A canvas starts at the factor that fits its reference size into the screen; the game
    // may set another.
    void Awake() override {
        if (!scaleSet_) scaleFactor_ = FitFactor(ScreenSize(), {referenceWidth, referenceHeight});
        Fit();
    }
    void Update() override { Fit(); }
    // Places the canvas over the screen at its scale factor.
    void Fit();

private:
    Vec2 ScreenSize() const;
    float scaleFactor_ = 1;
    bool scaleSet_ = false;
};

}  // namespace engine
