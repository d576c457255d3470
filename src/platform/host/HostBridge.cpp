/*
 * Carries calls from the game to the host and messages back again. An outgoing call is recorded
 * first, then passed on the caller's thread to the subclass's hook. Messages cross threads:
 * SendMessage queues them under the mutex, and DeliverMessages later hands them to components
 * found by object name.
 */
#include "platform/host/HostBridge.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/services/Fault.h"
#include "platform/services/Log.h"
#include "platform/time/Clock.h"

namespace engine {

std::optional<HostObject> HostBridge::CallStatic(std::string_view hostClass, std::string_view method, const HostArgs& args) {
    // The log has no field for the class, so its name goes in front: a static call with one
    // argument is recorded with two. The hook still gets the original list.
    HostArgs recorded{std::string(hostClass)};
    recorded.insert(recorded.end(), args.begin(), args.end());
    calls_.push_back({std::string(method), recorded});
    return OnCallStatic(hostClass, method, args);
}

void HostBridge::Call(HostObject target, std::string_view method, const HostArgs& args) {
    calls_.push_back({std::string(method), args});
    OnCall(target, method, args);
}

double HostBridge::Now() const { return clock_ ? clock_->Time() : 0; }

std::optional<HostObject> HostBridge::CurrentActivity() { return OnCurrentActivity(); }

void HostBridge::SendMessage(std::string objectName, std::string method, std::string text) {
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back({std::move(objectName), std::move(method), std::move(text)});
    }
    // Runs after the lock is released, so the callback may call HasMessages without a deadlock.
    if (wake_) wake_();
}

bool HostBridge::HasMessages() {
    std::lock_guard lock(mutex_);
    return !inbox_.empty();
}

void HostBridge::DeliverMessages(Scene& scene) {
    std::vector<Message> messages;
    {
        std::lock_guard lock(mutex_);
        // Handlers run without the lock; a message they send waits for the next delivery.
        messages.swap(inbox_);
    }
    for (const Message& m : messages) {
        Object* target = scene.FindActiveByName(m.object);
        if (!target) {
            Log::Warning("host message " + m.method + ": no active object named '" + m.object + "'");
            continue;
        }
        // Every enabled component that offers the method hears it; a fault in one is its own.
        const auto targets = ComponentRegistry::MethodTargets(*target, m.method);
        if (targets.empty()) Log::Warning("host message " + m.method + ": '" + m.object + "' has no enabled component with such a method");
        for (const auto& t : targets)
            if (Component* c = t.component.get())
                RunGuardedLazy([&] { t.method->call(*c, m.text); }, [&] { return "host message " + m.method + " to " + target->Path(); });
    }
}

}  // namespace engine
