/*
 * Holds one-shot actions until the game clock reaches their due time. Run moves the due ones from
 * timers_ to due_, sorts them and calls them one by one, so actions can add timers without
 * disturbing the loop. Cancel and Clear erase from timers_ but only mark entries in due_, which
 * Run is indexing.
 */
#include "platform/time/Timers.h"

#include <algorithm>
#include <limits>

#include "platform/services/Fault.h"
#include "platform/time/Clock.h"

namespace engine {

void Timers::Add(const Lifetime* owner, std::string name, float delay, std::function<void()> fn,
                 std::function<std::string()> describeOwner) {
    // A negative delay counts as zero. Adding does not replace a timer of the same owner and name,
    // and Cancel removes all such duplicates.
    timers_.push_back({owner, owner ? owner->Token() : std::weak_ptr<char>{}, std::move(name),
                       clock_.Time() + std::max(0.f, delay), seq_++, std::move(fn), std::move(describeOwner)});
}

void Timers::Cancel(const Lifetime* owner, std::string_view name) {
    std::erase_if(timers_, [&](const Timer& t) { return t.ownerKey == owner && t.name == name; });
    for (Timer& t : due_)
        if (t.ownerKey == owner && t.name == name) t.cancelled = true;
}

void Timers::Clear() {
    timers_.clear();
    for (Timer& t : due_) t.cancelled = true;
}

bool Timers::Has(const Lifetime* owner, std::string_view name) const {
    auto match = [&](const Timer& t) { return t.ownerKey == owner && t.name == name && !t.cancelled && !t.owner.expired(); };
    if (std::any_of(timers_.begin(), timers_.end(), match)) return true;
    // The timer now running is left out, so an action asking for its own name finds only another
    // one. With three due and running_ at 0, the search covers indexes 1 and 2.
    return due_.size() > running_ + 1 && std::any_of(due_.begin() + static_cast<std::ptrdiff_t>(running_ + 1), due_.end(), match);
}

double Timers::NextDue() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Timer& t : timers_)
        if (!t.ownerKey || !t.owner.expired()) next = std::min(next, t.due);
    return next;
}

void Timers::Run() {
    const double now = clock_.Time();
    // Collect first: a timer's action may set new timers, which wait for a later frame.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        // An empty weak_ptr also reads as expired; ownerKey tells a lost owner from a timer set
        // without one.
        if (it->owner.expired() && it->ownerKey) {
            it = timers_.erase(it);
        } else if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // An action may cancel a timer that falls due later in this same step.
    due_ = std::move(due);
    for (running_ = 0; running_ < due_.size(); ++running_) {
        const Timer& t = due_[running_];
        // Tested again here because an earlier action in this step may have cancelled the timer or
        // destroyed its owner.
        if (t.cancelled || (t.ownerKey && t.owner.expired())) continue;
        RunGuardedLazy(t.fn, [&t] { return "timer " + t.name + (t.describeOwner ? " of " + t.describeOwner() : std::string()); });
    }
    due_.clear();
    running_ = 0;
}

}  // namespace engine
