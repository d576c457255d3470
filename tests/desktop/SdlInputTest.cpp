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

constexpr int kHeight = 1920;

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
    Input input_;
    SdlInput mapper_{input_, kHeight};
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
