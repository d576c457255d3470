#pragma once
// Tweens animate a value of a widget over a duration with linear or quadratic-out easing
// (the default) and run a completion action in the frame they reach their end. A tween dies
// with its target.
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Ref.h"

namespace engine {

enum class Ease { Linear, OutQuad };

float ApplyEase(Ease ease, float t);

class Tweens;

// A handle to add the completion action to, or to kill the tween early.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle& OnComplete(std::function<void()> fn);
    void Kill();
    bool Active() const;

private:
    friend class Tweens;
    TweenHandle(Tweens* owner, long long id) : owner_(owner), id_(id) {}
    Tweens* owner_ = nullptr;
    long long id_ = 0;
};

class Clock;

class Tweens {
public:
    explicit Tweens(const Clock& clock) : clock_(clock) {}

    // step(eased progress in [0, 1]) is called every frame, with 1 in the last one; the value
    // it sets is the caller's (it captured where the value started).
    TweenHandle Start(const Lifetime* target, float duration, Ease ease, std::function<void(float)> step);
    void KillAll(const Lifetime* target);
    void Advance(float dt);
    std::size_t Count() const;
    void Clear() { tweens_.clear(); }

private:
    friend class TweenHandle;
    struct Tween {
        long long id;
        const Lifetime* targetKey;
        std::weak_ptr<char> target;
        float duration, elapsed;
        Ease ease;
        std::function<void(float)> step;
        std::function<void()> onComplete;
        bool dead = false;
        long long startFrame = -1;
    };
    Tween* Get(long long id);
    const Clock& clock_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    long long nextId_ = 1;
};

}  // namespace engine
