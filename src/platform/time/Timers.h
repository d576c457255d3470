#pragma once
// One-shot timers by operation name: "call guan in 2 s". Each belongs to a component and is
// dropped when the component is gone.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"

namespace engine {

class Clock;

class Timers {
public:
    explicit Timers(const Clock& clock) : clock_(clock) {}

    // describeOwner names the owner in the log line of a timer that fails.
    void Add(const Lifetime* owner, std::string name, float delay, std::function<void()> fn,
             std::function<std::string()> describeOwner = {});
    void Cancel(const Lifetime* owner, std::string_view name);
    bool Has(const Lifetime* owner, std::string_view name) const;
    std::size_t Count() const { return timers_.size(); }
    // Game time at which the earliest timer falls due; infinity without one.
    double NextDue() const;
    // Runs every timer that is due, in the order they fall due (then the order they were set).
    void Run();
    void Clear();

private:
    struct Timer {
        const Lifetime* ownerKey;
        std::weak_ptr<char> owner;
        std::string name;
        double due;
        long long seq;
        std::function<void()> fn;
        std::function<std::string()> describeOwner;
        bool cancelled = false;
    };
    const Clock& clock_;
    std::vector<Timer> timers_;
    // The timers of the running step, taken out of timers_; those after running_ have not
    // run yet, and a cancel still reaches them.
    std::vector<Timer> due_;
    std::size_t running_ = 0;
    long long seq_ = 0;
};

}  // namespace engine
