// The desktop as a phone: SDL mouse, wheel and key events become fingers and the back key;
// and the window is refused where there is no display to show it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/sdl/SdlTargets.h"
#include "support/ScopedEnv.h"

using namespace engine;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x, e.button.y = y;
    return e;
}
SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y;
    return e;
}
SDL_Event Wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    return e;
}
// A touch screen's finger at a fraction of the drawn screen, from the top left.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}
SDL_Event FromTouch(SDL_Event e) {
    if (e.type == SDL_MOUSEMOTION) e.motion.which = SDL_TOUCH_MOUSEID;
    else if (e.type == SDL_MOUSEWHEEL) e.wheel.which = SDL_TOUCH_MOUSEID;
    else e.button.which = SDL_TOUCH_MOUSEID;
    return e;
}
SDL_Event KeyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

class Desktop : public ::testing::Test {
protected:
    // One frame: the input's own tick, then the frame's start.
    void Frame() {
        now_ += 1.0 / 60;
        mapper_.Tick(now_);
        input_.BeginFrame();
    }
    float Spread() const {
        if (input_.TouchCount() != 2) return 0;
        return Distance(input_.GetTouch(0).position, input_.GetTouch(1).position);
    }
    const Touch* Find(int finger) const {
        for (const Touch& t : input_.Touches())
            if (t.fingerId == finger) return &t;
        return nullptr;
    }
    Input input_;
    SdlInput mapper_{input_, kWidth, kHeight};
    double now_ = 0;
};

TEST_F(Desktop, LeftButtonIsOneFingerWithYUp) {
    mapper_.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 1900));
    Frame();
    ASSERT_EQ(input_.TouchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input_.GetTouch(0).position, (Vec2{100, 20}));
    mapper_.Handle(Motion(130, 1850));
    Frame();
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input_.GetTouch(0).deltaPosition, (Vec2{30, 50}));
    mapper_.Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 1850));
    Frame();
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input_.TouchCount(), 0);
    // Moving the mouse without a button is no touch at all.
    mapper_.Handle(Motion(300, 300));
    Frame();
    EXPECT_EQ(input_.TouchCount(), 0);
}

TEST_F(Desktop, WheelPinchesTwoFingersOpenThenLiftsThemWhenItRests) {
    mapper_.Handle(Wheel(3));
    Frame();  // both fingers down
    ASSERT_EQ(input_.TouchCount(), 2);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Began);
    const float start = Spread();
    Frame();  // a frame of both moving without change: the game measures the distance
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input_.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Spread(), start);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(Spread(), start + 3 * SdlInput::kSpreadPerNotch);
    for (int i = 0; i < 30 && input_.TouchCount() > 0 && input_.GetTouch(0).phase != TouchPhase::Ended; ++i) Frame();
    ASSERT_EQ(input_.TouchCount(), 2);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input_.GetTouch(1).phase, TouchPhase::Ended);  // together, so neither is a lone tap
}

TEST_F(Desktop, AWheelTurnTheGameTakesAsAScrollMakesNoFingers) {
    std::vector<float> offered;
    mapper_.wheelScroll = [&](Vec2, float notches) {
        offered.push_back(notches);
        return notches < 0;  // a list under the pointer scrolls down, and has no more room up
    };
    mapper_.Handle(Wheel(-2));
    Frame();
    EXPECT_EQ(input_.TouchCount(), 0) << "scrolled, not pinched";
    mapper_.Handle(Wheel(1));
    Frame();
    EXPECT_EQ(input_.TouchCount(), 2) << "nothing to scroll: the wheel pinches";
    mapper_.Handle(Wheel(-1));  // the pinch under way keeps the wheel until it rests
    Frame();
    EXPECT_EQ(input_.TouchCount(), 2);
    EXPECT_EQ(offered, (std::vector<float>{-2, 1}));
}

TEST_F(Desktop, RightDragPinchesUpToZoomInAndReleaseLifts) {
    mapper_.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 1000));
    Frame();
    Frame();
    const float start = Spread();
    mapper_.Handle(Motion(500, 950));  // 50 pixels up
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_GT(Spread(), start + 50);
    mapper_.Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 500, 950));
    Frame();
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(Desktop, TouchScreenFingersAreFingersNumberedAsAPhoneNumbersThem) {
    mapper_.Handle(Finger(SDL_FINGERDOWN, 501, 0.25f, 0.75f));
    mapper_.Handle(Finger(SDL_FINGERDOWN, 502, 0.5f, 0.5f));
    Frame();
    ASSERT_EQ(input_.TouchCount(), 2);
    ASSERT_TRUE(Find(0) && Find(1));
    EXPECT_EQ(Find(0)->phase, TouchPhase::Began);
    EXPECT_EQ(Find(0)->position, (Vec2{270, 480}));  // screen pixels, y up
    EXPECT_EQ(Find(1)->position, (Vec2{540, 960}));
    mapper_.Handle(Finger(SDL_FINGERMOTION, 501, 0.3f, 0.75f));
    mapper_.Handle(Finger(SDL_FINGERUP, 502, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(Find(0)->phase, TouchPhase::Moved);
    EXPECT_NEAR(Find(0)->deltaPosition.x, 54, 1e-3);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    // A third finger takes the lowest free number; the same SDL finger on another device is
    // another finger.
    mapper_.Handle(Finger(SDL_FINGERDOWN, 503, 0.9f, 0.1f));
    mapper_.Handle(Finger(SDL_FINGERDOWN, 501, 0.1f, 0.1f, 8));
    Frame();
    EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
    EXPECT_NEAR(Find(1)->position.x, 972, 1e-3);
    ASSERT_TRUE(Find(2));
    EXPECT_EQ(Find(2)->phase, TouchPhase::Began);
    for (SDL_FingerID f : {501, 503}) mapper_.Handle(Finger(SDL_FINGERUP, f, 0.5f, 0.5f));
    mapper_.Handle(Finger(SDL_FINGERUP, 501, 0.5f, 0.5f, 8));
    Frame();
    Frame();
    EXPECT_EQ(input_.TouchCount(), 0);
    // An up or a move of a finger that never went down is nothing.
    mapper_.Handle(Finger(SDL_FINGERMOTION, 900, 0.5f, 0.5f));
    mapper_.Handle(Finger(SDL_FINGERUP, 900, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(input_.TouchCount(), 0);
}

TEST_F(Desktop, WhatSdlMakesUpBetweenMouseAndTouchIsNoInputOfItsOwn) {
    // A touch screen's tap comes with a made-up left click; a mouse may come with made-up touches.
    mapper_.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    mapper_.Handle(FromTouch(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 540, 960)));
    mapper_.Handle(FromTouch(Motion(600, 960)));
    mapper_.Handle(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    Frame();
    ASSERT_EQ(input_.TouchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).fingerId, 0);
    mapper_.Handle(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    mapper_.Handle(FromTouch(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 540, 960)));
    Frame();
    Frame();
    EXPECT_EQ(input_.TouchCount(), 0);
    mapper_.Handle(FromTouch(Wheel(2)));
    Frame();
    EXPECT_EQ(input_.TouchCount(), 0);
}

TEST_F(Desktop, TouchTakesOverFromTheMouseFinger) {
    mapper_.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    Frame();
    mapper_.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Frame();  // the mouse's finger lifts; the touch's finger 0 waits for the next frame
    ASSERT_EQ(input_.TouchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(input_.TouchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input_.GetTouch(0).position, (Vec2{540, 960}));
    // Its button, released meanwhile, lifts nothing; the mouse does nothing while a finger is down.
    mapper_.Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100));
    mapper_.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    mapper_.Handle(Wheel(1));
    Frame();
    ASSERT_EQ(input_.TouchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(Desktop, TwoFingerPinchZoomsLikeTheWheelEvenWithOneFingerHeldStill) {
    // The game zooms only in frames in which both fingers moved, by the change of their
    // distance, so each frame of the spread must show both moving.
    mapper_.Handle(Finger(SDL_FINGERDOWN, 1, 0.4f, 0.5f));
    mapper_.Handle(Finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f));
    Frame();
    const float start = Spread();
    EXPECT_NEAR(start, 216, 1e-3);
    float x = 0.6f;
    for (int i = 0; i < 5; ++i) {
        x += 0.02f;  // only the second finger moves: 21.6 pixels a frame
        mapper_.Handle(Finger(SDL_FINGERMOTION, 2, x, 0.5f));
        Frame();
        ASSERT_EQ(input_.TouchCount(), 2);
        EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Moved) << "frame " << i;
        EXPECT_EQ(input_.GetTouch(1).phase, TouchPhase::Moved) << "frame " << i;
        EXPECT_NEAR(Spread(), start + 21.6f * static_cast<float>(i + 1), 1e-2);
    }
    // A frame without motion is a still frame for both.
    Frame();
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input_.GetTouch(1).phase, TouchPhase::Stationary);
    // One finger alone, held still, never "moves".
    mapper_.Handle(Finger(SDL_FINGERUP, 2, x, 0.5f));
    Frame();
    Frame();
    ASSERT_EQ(input_.TouchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(Desktop, EscapeIsTheBackKeyAndClosingTheWindowQuits) {
    EXPECT_TRUE(mapper_.Handle(KeyDown(SDLK_ESCAPE)));
    Frame();
    EXPECT_TRUE(input_.GetKeyDown(Key::Back));
    Frame();
    EXPECT_FALSE(input_.GetKeyDown(Key::Back));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(mapper_.Handle(quit));
}

TEST(Display, WithoutOneTheWindowIsRefusedWithWaysToRunInstead) {
    testsupport::ScopedEnv env({{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}});
    try {
        SdlLibraries sdl(true);
        FAIL() << "SDL opened video on '" << SDL_GetCurrentVideoDriver() << "' without a display";
    } catch (const NoDisplayError& e) {
        const std::string what = e.what();
        for (const char* part : {"cannot open a window", "DISPLAY is not set", "WAYLAND_DISPLAY is not set", "xvfb-run", "--headless --script"})
            EXPECT_NE(what.find(part), std::string::npos) << part << " in: " << what;
    }
}

TEST(Display, AnInvisibleDriverAskedForByNameIsUsed) {
    testsupport::ScopedEnv env({{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "offscreen"}});
    SdlLibraries sdl(true);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
}

}  // namespace
