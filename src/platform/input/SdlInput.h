#pragma once
// The desktop's input as a phone's: a touch screen's fingers are fingers; the left mouse
// button is one finger, the wheel or a held right button pinches two fingers around the
// cursor (the wheel scrolls a list or text under it instead); Escape (and a device's back
// button) is the back key. The mouse events SDL makes up from touches (and the touches it
// makes up from the mouse) are not input of their own.
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/input/Input.h"

namespace engine {

class SdlInput {
public:
    SdlInput(Input& input, int screenWidth, int screenHeight) : input_(input), width_(screenWidth), height_(screenHeight) {}

    // Returns false when the event asks the game to quit (the window was closed).
    bool Handle(const SDL_Event& e);
    // Once per frame: moves the emulated pinch fingers and lifts them when the wheel rests.
    void Tick(double now);

    // Offered each wheel turn that does not continue a pinch, with the pointer's screen point
    // (pixels, from the bottom left) and the notches; returning true takes the turn (a list
    // scrolled), false lets the wheel pinch.
    std::function<bool(Vec2 screen, float notches)> wheelScroll;

    // Pixels the two fingers spread per wheel notch (100 pixels of spread is 1x of zoom in the game).
    static constexpr float kSpreadPerNotch = 30;
    static constexpr float kStartSpread = 240;

private:
    // A touch screen's finger: SDL names it by device and finger; the game by a small number.
    struct Finger {
        SDL_TouchID device;
        SDL_FingerID finger;
        int id;
        Vec2 position;
        bool moved;  // since the last tick
    };

    Vec2 ToScreen(int x, int y) const { return {static_cast<float>(x), static_cast<float>(height_ - y)}; }
    // SDL gives finger positions as fractions of the drawn screen (the renderer maps them
    // through the letterbox), from the top.
    Vec2 FingerToScreen(float x, float y) const { return {x * static_cast<float>(width_), (1 - y) * static_cast<float>(height_)}; }
    Finger* FindFinger(const SDL_TouchFingerEvent& e);
    void HandleFinger(const SDL_TouchFingerEvent& e, Uint32 type);
    void PinchDown(Vec2 centre);
    void PinchTo(float spread);
    void PinchUp();

    Input& input_;
    int width_, height_;
    std::vector<Finger> fingers_;
    Vec2 mousePosition_;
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
