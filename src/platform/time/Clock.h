#pragma once
// Game time: advanced once per frame by the frame's duration.
namespace engine {

class Clock {
public:
    void Advance(float dt) {
        deltaTime_ = dt;
        time_ += dt;
        ++frame_;
    }
    float DeltaTime() const { return deltaTime_; }
    double Time() const { return time_; }
    long long Frame() const { return frame_; }

private:
    float deltaTime_ = 0;
    double time_ = 0;
    long long frame_ = 0;
};

}  // namespace engine
