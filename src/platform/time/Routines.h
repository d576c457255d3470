#pragma once
// Routines: C++20 coroutines that run across frames, as in
//
//   Routine ShowResult() { co_await Wait(1.0f); ... }
//   StartRoutine(ShowResult());
//
// A routine runs at once up to its first co_await, then resumes in the routine step of a
// later frame. It belongs to the component that started it and is stopped (its frame
// destroyed) when that component is destroyed or its object deactivated; the handle that
// StartRoutine returns stops it alone.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Ref.h"

namespace engine {

class Clock;
class Routines;

class Routine {
public:
    struct promise_type {
        // What the routine waits for before it may resume.
        double wakeAt = 0;
        float waitSeconds = -1;  // set by Wait; the routine step turns it into wakeAt
        std::function<bool()> until;
        bool nextFrame = false;
        long long suspendedInFrame = -1;  // a routine never resumes in the frame it suspended in
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// co_await Wait(s): resume once s seconds of game time have passed.
struct Wait {
    // Spelled out: aggregates built with parentheses are C++20 that Clang 14 lacks.
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Stops one routine, or tells whether it still runs. An empty handle, or one whose routine
// has ended, does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool Running() const;
    void Stop();

private:
    friend class Routines;
    RoutineHandle(Routines* owner, std::weak_ptr<char> alive, long long id) : owner_(owner), alive_(std::move(alive)), id_(id) {}
    Routines* owner_ = nullptr;
    std::weak_ptr<char> alive_;
    long long id_ = 0;
};

// co_await NextFrame(): resume in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().nextFrame = true; }
    void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): resume in the first routine step in which pred() is true.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h) { h.promise().until = std::move(pred); }
    void await_resume() const noexcept {}
};

class Routines {
public:
    explicit Routines(const Clock& clock) : clock_(clock) {}
    ~Routines();

    // describeOwner names the owner in the log line of a routine that fails.
    RoutineHandle Start(const Lifetime* owner, Routine routine, std::function<std::string()> describeOwner = {});
    void StopAll(const Lifetime* owner);
    std::size_t Count(const Lifetime* owner = nullptr) const;
    // Game time at which the earliest routine may resume: the clock's time for one that
    // resumes in the next frame or polls a condition every frame; infinity without any.
    double NextWake() const;
    // Resumes every routine whose wait is over; routines started meanwhile wait for the next frame.
    void Run();
    void Clear();

    const Clock& GetClock() const { return clock_; }

private:
    friend class RoutineHandle;
    struct Entry {
        long long id;
        const Lifetime* ownerKey;
        std::weak_ptr<char> owner;
        Routine::Handle handle;
        std::function<std::string()> describeOwner;
    };
    // true when the routine ended (or was stopped) and is gone
    bool Resume(Routine::Handle h, const std::function<std::string()>& describeOwner);
    void Stop(Entry& e);
    Entry* Find(long long id);
    const Clock& clock_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    long long nextId_ = 1;
    std::vector<Entry> entries_;
    // The routine being resumed; stopping it from its own body waits until it suspends.
    Routine::Handle running_;
    bool stopRunning_ = false;
};

}  // namespace engine
