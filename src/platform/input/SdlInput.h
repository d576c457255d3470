#pragma once
// The desktop's input as a phone's: the left mouse button is one finger, the wheel or a
// held right button pinches two fingers around the cursor, Escape (and a device's back
// button) is the back key.
#include <SDL.h>

#include "platform/input/Input.h"

namespace engine {

class SdlInput {
public:
    explicit SdlInput(Input& input, int screenHeight) : input_(input), height_(screenHeight) {}

    // Returns false when the event asks the game to quit (the window was closed).
    bool Handle(const SDL_Event& e);
    // Once per frame: moves the emulated pinch fingers and lifts them when the wheel rests.
    void Tick(double now);

    // Pixels the two fingers spread per wheel notch (100 pixels of spread is 1x of zoom in the game).
    static constexpr float kSpreadPerNotch = 30;
    static constexpr float kStartSpread = 240;

private:
    Vec2 ToScreen(int x, int y) const { return {static_cast<float>(x), static_cast<float>(height_ - y)}; }
    void PinchDown(Vec2 centre);
    void PinchTo(float spread);
    void PinchUp();

    Input& input_;
    int height_;
    bool mouseDown_ = false;
    // Emulated pinch: fingers 1 and 2 on either side of the centre.
    bool pinching_ = false;
    bool wheelPinch_ = false;
    Vec2 centre_;
    float spread_ = kStartSpread, target_ = kStartSpread;
    double lastWheel_ = 0;
    double now_ = 0;
    int rightStartY_ = 0;
    int pinchFrames_ = 0;  // frames since the pinch fingers went down
};

}  // namespace engine
