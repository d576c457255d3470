/*
 * Feeds eased progress to a step function until its duration is used up, then runs the completion
 * action. Start only queues a tween, and Advance moves it from the next frame on. Handles find
 * their tween by id, and killing just marks it dead; Advance erases the dead after its loop, so
 * indexes stay valid while callbacks run.
 */
#include "platform/time/Tweens.h"

#include <algorithm>

#include "platform/services/Fault.h"
#include "platform/time/Clock.h"

namespace engine {

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear: return t;
        // Fast at first, then slowing: t = 0.5 gives 0.5 * 1.5 = 0.75.
        case Ease::OutQuad: return t * (2 - t);
    }
    return t;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (owner_)
        if (auto* t = owner_->Get(id_)) t->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::Kill() {
    if (owner_)
        if (auto* t = owner_->Get(id_)) t->dead = true;
}

bool TweenHandle::Active() const { return owner_ && owner_->Get(id_) != nullptr; }

Tweens::Tween* Tweens::Get(long long id) {
    for (auto& t : tweens_)
        if (t->id == id && !t->dead) return t.get();
    return nullptr;
}

TweenHandle Tweens::Start(const Lifetime* target, float duration, Ease ease, std::function<void(float)> step) {
    auto t = std::make_unique<Tween>(Tween{nextId_++, target, target ? target->Token() : std::weak_ptr<char>{},
                                           std::max(0.f, duration), 0.f, ease, std::move(step), nullptr});
    t->startFrame = clock_.Frame();
    const long long id = t->id;
    tweens_.push_back(std::move(t));
    return TweenHandle(this, id);
}

void Tweens::KillAll(const Lifetime* target) {
    for (auto& t : tweens_)
        if (t->targetKey == target) t->dead = true;
}

std::size_t Tweens::Count() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return !t->dead && !(t->targetKey && t->target.expired());
    }));
}

void Tweens::Advance(float dt) {
    // A tween started in this frame (by a start step, an update, a timer, a completion
    // action) has had no time yet: it begins in the next frame, and so ends as a timer of the
    // same length set beside it would.
    const long long frame = clock_.Frame();
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Callbacks may start tweens and grow the vector; this pointer survives because each tween
        // has its own allocation.
        Tween* t = tweens_[i].get();
        if (t->dead || t->startFrame == frame) continue;
        if (t->targetKey && t->target.expired()) {
            t->dead = true;
            continue;
        }
        t->elapsed += dt;
        const bool done = t->elapsed >= t->duration - 1e-6f;
        // A zero duration skips the division and ends on its first advance. With duration 0.5,
        // OutQuad and dt 0.25, the steps receive 0.75 and then 1.
        const float p = t->duration <= 0 ? 1.f : ApplyEase(t->ease, t->elapsed / t->duration);
        RunGuarded("tween", [&] { t->step(done ? 1.f : p); });
        if (done) {
            t->dead = true;
            if (t->onComplete) {
                // The tween is already dead here, so its handle reads as inactive inside the
                // action.
                auto fn = std::move(t->onComplete);
                RunGuarded("tween completion", fn);
            }
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->dead; });
}

}  // namespace engine
