#include "platform/time/Timers.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/services/Fault.h"
#include "platform/time/Clock.h"

namespace engine {

void Timers::Add(Component* owner, std::string name, float delay, std::function<void()> fn) {
    timers_.push_back({owner, owner ? owner->Token() : std::weak_ptr<char>{}, std::move(name),
                       clock_.Time() + std::max(0.f, delay), seq_++, std::move(fn)});
}

void Timers::Cancel(const Component* owner, std::string_view name) {
    std::erase_if(timers_, [&](const Timer& t) { return t.ownerKey == owner && t.name == name; });
}

bool Timers::Has(const Component* owner, std::string_view name) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.ownerKey == owner && t.name == name && !t.owner.expired(); });
}

void Timers::Run() {
    const double now = clock_.Time();
    // Collect first: a timer's action may set new timers, which wait for a later frame.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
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
    for (auto& t : due)
        if (!t.ownerKey || !t.owner.expired()) RunGuarded("timer " + t.name, t.fn);
}

}  // namespace engine
