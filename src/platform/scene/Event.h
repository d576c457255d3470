#pragma once
// A list of actions run in order: listeners added by code, and bindings made in a scene file
// ("bound in the scene") to a method of a component by name.
#include <functional>
#include <vector>

namespace engine {

class Event {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    void Invoke() const {
        // A listener may add listeners (or reload the scene); run the ones present now.
        const auto copy = listeners_;
        for (const auto& fn : copy) fn();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
