#include "app/FramePacer.h"

#include <algorithm>

namespace casebook {

FramePacer::Pause FramePacer::After(double nextChange, double now, double work) {
    const double pace = std::max(0.0, kInterval - work);
    // A frame in which nothing was due may still have changed what the next one shows (a
    // tint follows a state set late in the frame): the loop sleeps after two quiet frames.
    quietFrames_ = nextChange > now ? std::min(quietFrames_ + 1, 2) : 0;
    if (quietFrames_ < 2) {
        slept_ = 0;
        return {pace, false};
    }
    const double until = std::max(pace, nextChange - now);
    slept_ = until - pace;
    // Whatever wakes the loop, a deadline or input, changes something: two frames again.
    quietFrames_ = 0;
    return {until, true};
}

float FramePacer::FrameTime(double elapsed) const {
    return static_cast<float>(std::clamp(elapsed, 0.0, kStall + slept_));
}

}  // namespace casebook
