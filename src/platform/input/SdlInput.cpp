#include "platform/input/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kFinger = 0;
constexpr int kPinchA = 1, kPinchB = 2;
constexpr double kWheelRest = 0.35;  // seconds without a notch that end a wheel pinch
}  // namespace

void SdlInput::PinchDown(Vec2 centre) {
    centre_ = centre;
    spread_ = target_ = kStartSpread;
    input_.TouchDown(kPinchA, centre_ - Vec2{spread_ / 2, 0});
    input_.TouchDown(kPinchB, centre_ + Vec2{spread_ / 2, 0});
    pinching_ = true;
    pinchFrames_ = 0;
}

void SdlInput::PinchTo(float spread) {
    spread_ = std::max(20.f, spread);
    input_.TouchMove(kPinchA, centre_ - Vec2{spread_ / 2, 0});
    input_.TouchMove(kPinchB, centre_ + Vec2{spread_ / 2, 0});
}

void SdlInput::PinchUp() {
    input_.TouchUp(kPinchA, centre_ - Vec2{spread_ / 2, 0});
    input_.TouchUp(kPinchB, centre_ + Vec2{spread_ / 2, 0});
    pinching_ = wheelPinch_ = false;
}

SdlInput::Finger* SdlInput::FindFinger(const SDL_TouchFingerEvent& e) {
    for (Finger& f : fingers_)
        if (f.device == e.touchId && f.finger == e.fingerId) return &f;
    return nullptr;
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& e, Uint32 type) {
    const Vec2 at = FingerToScreen(e.x, e.y);
    Finger* f = FindFinger(e);
    if (type == SDL_FINGERDOWN) {
        if (f) return;
        // The touch screen takes over from the mouse's finger and pinch, which lift first.
        if (mouseDown_) {
            mouseDown_ = false;
            input_.TouchUp(kFinger, mousePosition_);
        }
        if (pinching_) PinchUp();
        // The lowest number no finger holds, as a phone counts them.
        int id = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& other) { return other.id == id; })) ++id;
        fingers_.push_back({e.touchId, e.fingerId, id, at, false});
        input_.TouchDown(id, at);
    } else if (f && type == SDL_FINGERMOTION) {
        f->position = at;
        f->moved = true;
        input_.TouchMove(f->id, at);
    } else if (f && type == SDL_FINGERUP) {
        input_.TouchUp(f->id, at);
        fingers_.erase(fingers_.begin() + (f - fingers_.data()));
    }
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) HandleFinger(e.tfinger, e.type);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The touch screen has the screen while a finger is on it.
            if (e.button.which == SDL_TOUCH_MOUSEID || !fingers_.empty()) break;
            mousePosition_ = ToScreen(e.button.x, e.button.y);
            if (e.button.button == SDL_BUTTON_LEFT && !pinching_) {
                mouseDown_ = true;
                input_.TouchDown(kFinger, mousePosition_);
            } else if (e.button.button == SDL_BUTTON_RIGHT && !mouseDown_ && !pinching_) {
                rightStartY_ = e.button.y;
                PinchDown(ToScreen(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mousePosition_ = ToScreen(e.motion.x, e.motion.y);
            if (mouseDown_) input_.TouchMove(kFinger, mousePosition_);
            else if (pinching_ && !wheelPinch_) target_ = kStartSpread + static_cast<float>(rightStartY_ - e.motion.y) * 2.f;
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                input_.TouchUp(kFinger, ToScreen(e.button.x, e.button.y));
            } else if (e.button.button == SDL_BUTTON_RIGHT && pinching_ && !wheelPinch_) {
                PinchUp();
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || mouseDown_ || !fingers_.empty()) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            if (!pinching_) {
                float lx = 0, ly = 0;
                // Mouse state is in window pixels; the renderer maps events, not this call.
                SDL_Window* w = SDL_GetMouseFocus();
                SDL_Renderer* r = w ? SDL_GetRenderer(w) : nullptr;
                if (r) SDL_RenderWindowToLogical(r, x, y, &lx, &ly);
                else lx = static_cast<float>(x), ly = static_cast<float>(y);
                const Vec2 at{lx, static_cast<float>(height_) - ly};
                if (wheelScroll && wheelScroll(at, static_cast<float>(e.wheel.y))) break;
                PinchDown(at);
                wheelPinch_ = true;
            }
            target_ += static_cast<float>(e.wheel.y) * kSpreadPerNotch;
            lastWheel_ = now_;
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input_.PressKey(Key::Back);
            break;
        default: break;
    }
    return true;
}

void SdlInput::Tick(double now) {
    now_ = now;
    // A pinch counts only in frames in which both fingers moved, and a pinch often holds one
    // finger still: while several fingers are down and one moved, the others "move" where
    // they are, so that a touch screen's pinch zooms as the wheel's does.
    bool anyMoved = false;
    for (const Finger& f : fingers_) anyMoved = anyMoved || f.moved;
    if (anyMoved && fingers_.size() > 1)
        for (const Finger& f : fingers_)
            if (!f.moved) input_.TouchMove(f.id, f.position);
    for (Finger& f : fingers_) f.moved = false;
    if (!pinching_) return;
    // The fingers go down in this frame; in the next both "move" without changing their
    // distance, because a game's first frame of a pinch only measures it; the spread starts
    // after that, so none of it is lost.
    if (++pinchFrames_ == 1) return;
    if (pinchFrames_ == 2) {
        PinchTo(spread_);
        return;
    }
    if (std::abs(target_ - spread_) > 0.5f) {
        const float step = std::clamp((target_ - spread_) * 0.5f, -40.f, 40.f);
        PinchTo(spread_ + (std::abs(step) < 2 ? (target_ - spread_) : step));
    } else if (wheelPinch_ && now - lastWheel_ > kWheelRest) {
        PinchUp();
    }
}

}  // namespace engine
