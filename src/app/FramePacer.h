#pragma once
// When the windowed game runs its next frame. It runs at 60 Hz whatever the display does
// (no vsync under a virtual display or in software means no natural brake) while anything
// moves, and sleeps until input or the next deadline once nothing does, so that a still
// screen costs nothing. Game time keeps up: a frame after a chosen sleep advances by the
// time slept, so a one-second timer still fires at one second.
#include <limits>

namespace casebook {

class FramePacer {
public:
    static constexpr double kInterval = 1.0 / 60;
    // The longest frame after a stall (a dragged window, a breakpoint): the game does not jump ahead.
    static constexpr double kStall = 0.1;
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    struct Pause {
        double seconds;    // kForever: until input
        bool wakeOnInput;  // false: a 60 Hz pause, input waits for the next frame
    };

    // After each frame: nextChange is the runtime's NextChange(), now its clock's time,
    // work the real seconds since this frame started.
    Pause After(double nextChange, double now, double work);
    // Input arrived: what it changes may settle over the frame that takes it and the next.
    void Input() { quietFrames_ = 0; }
    // The time step of the frame about to run, from the real seconds since the last one.
    float FrameTime(double elapsed) const;

private:
    int quietFrames_ = 0;
    double slept_ = 0;  // the chosen sleep before this frame, beyond the 60 Hz pause
};

}  // namespace casebook
