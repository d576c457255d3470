/*
 * Keeps what each coroutine waits for in its promise and resumes it once that is met. Start
 * registers an entry and runs the body to its first wait; Run does the later stretches. Both go
 * through Resume, which turns a wait into a wake time, logs an escaped exception and destroys
 * ended frames. An ended or stopped entry keeps its slot with an empty handle until the sweep in
 * Run, so indexes hold while bodies start or stop others.
 */
#include "platform/time/Routines.h"

#include <algorithm>
#include <limits>

#include "platform/services/Log.h"
#include "platform/time/Clock.h"

namespace engine {

void Wait::await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }

bool RoutineHandle::Running() const {
    // alive_ expires with the Routines object, so it must be tested before owner_ is touched.
    if (alive_.expired()) return false;
    const auto* e = owner_->Find(id_);
    return e && e->handle && !e->handle.done();
}

void RoutineHandle::Stop() {
    if (alive_.expired()) return;
    if (auto* e = owner_->Find(id_)) owner_->Stop(*e);
}

Routines::~Routines() { Clear(); }

void Routines::Clear() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
}

Routines::Entry* Routines::Find(long long id) {
    for (auto& e : entries_)
        if (e.id == id && e.handle) return &e;
    return nullptr;
}

bool Routines::Resume(Routine::Handle h, const std::function<std::string()>& describeOwner) {
    auto& p = h.promise();
    p.wakeAt = 0;
    p.waitSeconds = -1;
    p.until = nullptr;
    p.nextFrame = false;
    // A body may start another routine, which nests a second Resume. Saving both fields lets the
    // outer routine still be recognised as the running one, and keeps its pending stop, when the
    // inner call returns.
    const auto outer = std::exchange(running_, h);
    const bool outerStop = std::exchange(stopRunning_, false);
    h.resume();
    p.suspendedInFrame = clock_.Frame();
    if (p.waitSeconds >= 0) p.wakeAt = clock_.Time() + p.waitSeconds;
    // An escaped exception has taken the coroutine to its final suspend point, so h.done() holds
    // below and the frame is destroyed after logging.
    if (p.error) {
        const std::string where = describeOwner ? "routine of " + describeOwner() : std::string("routine");
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            Log::Error(where + ": " + ex.what());
        } catch (...) {
            Log::Error(where + ": unknown error");
        }
        p.error = nullptr;
    }
    const bool stopped = stopRunning_;
    running_ = outer;
    stopRunning_ = outerStop;
    if (stopped || h.done()) {
        h.destroy();
        return true;
    }
    return false;
}

void Routines::Stop(Entry& e) {
    if (!e.handle) return;
    if (e.handle == running_) stopRunning_ = true;  // destroyed by Resume once it suspends
    else e.handle.destroy();
    e.handle = {};
}

RoutineHandle Routines::Start(const Lifetime* owner, Routine routine, std::function<std::string()> describeOwner) {
    Entry e{nextId_++, owner, owner ? owner->Token() : std::weak_ptr<char>{}, routine.Release(), std::move(describeOwner)};
    if (!e.handle) return {};
    const RoutineHandle handle(this, alive_, e.id);
    // Registered before it runs, so that it can be stopped from its own first steps.
    entries_.push_back(e);
    const std::size_t index = entries_.size() - 1;
    // A routine that stopped itself has had its slot emptied by Stop already. The local e supplies
    // the arguments because entries_ may reallocate while the body runs.
    if (Resume(e.handle, e.describeOwner) && entries_[index].handle == e.handle) entries_[index].handle = {};
    return handle;
}

void Routines::StopAll(const Lifetime* owner) {
    // A null owner selects just the routines started without one, whereas Count takes null as all
    // owners.
    for (auto& e : entries_)
        if (e.ownerKey == owner) Stop(e);
}

std::size_t Routines::Count(const Lifetime* owner) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.handle && !e.handle.done() && (!owner || e.ownerKey == owner);
    }));
}

double Routines::NextWake() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_) {
        if (!e.handle || e.handle.done() || (e.ownerKey && e.owner.expired())) continue;
        const auto& p = e.handle.promise();
        next = std::min(next, p.nextFrame || p.until ? clock_.Time() : p.wakeAt);
    }
    return next;
}

void Routines::Run() {
    const double now = clock_.Time();
    const std::size_t n = entries_.size();  // routines started during this step wait a frame
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.handle) continue;
        if (e.ownerKey && e.owner.expired()) {
            Stop(e);
            continue;
        }
        auto& p = e.handle.promise();
        // Started or resumed earlier in this frame (a start step, an update, a timer): its
        // wait, even for no time or the next frame, ends in a later frame.
        if (p.suspendedInFrame >= clock_.Frame()) continue;
        // A Wait(0.5) reached at time 2.0 gives wakeAt 2.5; the small tolerance keeps rounding in
        // the summed clock from costing an extra frame.
        const bool ready = p.nextFrame || (p.until ? p.until() : p.wakeAt <= now + 1e-9);
        if (!ready) continue;
        // Both are copied because Resume uses the description after the body has run, when the
        // entry may have moved.
        const auto h = e.handle;
        const auto describe = e.describeOwner;
        // entries_ may grow (and move) meanwhile; the entry is found again by its index.
        if (Resume(h, describe) && entries_[i].handle == h) entries_[i].handle = {};
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace engine
